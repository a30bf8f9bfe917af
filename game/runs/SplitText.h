// A time against the best, as the splits and the result screen show it.
#pragma once

#include <string>

// The steps behind the best (negative: ahead) as m:ss.cc cut to s.cc under a minute,
// signed: "-1.24", "+0.50", "+1:02.00". A tie is not ahead: "+0.00".
std::string formatSplit(int stepsBehind, float stepSeconds);
