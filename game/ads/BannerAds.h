// The bottom banner of the first four scenes of the scene order. Its object is kept
// across scene loads and removed on the first physics step of a later scene.
#pragma once

#include <memory>

#include "runtime/ads/Ads.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class BannerAds : public rt::Component {
public:
    static void describe(rt::ClassInfo<BannerAds>& c);

    void onBegin();
    void onPhysicsStep();

    void RequestBanner();
    // On-screen control: hides the banner; the component stays.
    void DestroyBannerAds();

    std::shared_ptr<rt::BannerAd> bannerView;
};
