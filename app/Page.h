// What the program hands the page around the game where there is one: the browser build
// (app/WebPage.cpp, through web/page.js). A desktop window has no page (app/NoPage.cpp):
// there a file is written or dropped instead.
#pragma once

#include <string>

namespace mirage::page {

// Whether a page is there to take what follows.
bool present();
// EXPORT: `text` to download as `fileName`; `storeOnly` (the same file without the runs)
// for the short code the page offers to copy.
void offerDownload(const std::string& fileName, const std::string& text, const std::string& storeOnly);
// IMPORT: the page's own panel to choose a progress file, drop one or paste a code.
void askForProgressFile();
// SHARE: the page makes a link that carries the run and offers it (the clipboard, or the
// phone's share sheet). False, with why, when there is no page.
bool shareRun(const std::string& runText, std::string& message);

}  // namespace mirage::page
