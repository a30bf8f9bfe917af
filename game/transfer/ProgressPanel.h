// The PROGRESS screen, opened from the settings screen: EXPORT and IMPORT, a line that
// says what happened, and the import's own panel, which shows what a file given holds
// beside this device and asks IMPORT or CANCEL. A file may come at any moment (dropped
// on the window, chosen or pasted on the page): each new one brings up its panel, or,
// refused, this screen with the reason.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class ProgressPanel : public rt::Component {
public:
    static void describe(rt::ClassInfo<ProgressPanel>& c);
    void onBegin();
    void onFrame();

    void Open();
    void Close();
    void Export();
    void Import();
    void ConfirmImport();
    void CancelImport();

    rt::ObjectRef panel;         // the PROGRESS screen
    rt::ObjectRef opener;        // the settings screen it is opened from
    rt::ObjectRef menu;          // the title menu, hidden while a file's panel is up
    rt::ObjectRef confirmPanel;  // what a file holds, with IMPORT and CANCEL
    rt::Ref<rt::Text> message;
    rt::Ref<rt::Text> summary;

private:
    void say(const std::string& text);
    int filesSeen_ = 0;
};
