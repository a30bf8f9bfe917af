// A desktop window: no page around the game (app/Page.h).
#include "app/Page.h"

namespace mirage::page {

bool present() { return false; }
void offerDownload(const std::string&, const std::string&, const std::string&) {}
void askForProgressFile() {}

bool shareRun(const std::string&, std::string& message) {
    message = "no page to make a link on: a desktop shares the run file itself";
    return false;
}

}  // namespace mirage::page
