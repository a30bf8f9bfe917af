// One full-screen interstitial per scene life: loaded when the scene begins, shown when a
// control asks once it has loaded. Nothing loads another after it was shown.
#pragma once

#include <memory>

#include "runtime/ads/Ads.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class InterstitialAds : public rt::Component {
public:
    static void describe(rt::ClassInfo<InterstitialAds>& c);

    void onBegin();

    void RequestInterstitial();
    // On-screen control ("GameOver").
    void showIfLoaded();

    std::shared_ptr<rt::InterstitialAd> interstitial;
};
