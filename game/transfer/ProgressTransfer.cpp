/*
 * Holds the one installed transfer as a plain pointer: null until install(), and never deleted
 * here.
 */
#include "game/transfer/ProgressTransfer.h"

namespace {
ProgressTransfer* installed = nullptr;
}

ProgressTransfer* ProgressTransfer::current() { return installed; }
void ProgressTransfer::install(ProgressTransfer* transfer) { installed = transfer; }
