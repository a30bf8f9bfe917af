#include "game/ads/BannerAds.h"

#include "runtime/content/SceneManager.h"

namespace {
// Scenes at this index of the scene order and below carry the banner.
constexpr int kLastBannerScene = 3;
}  // namespace

void BannerAds::describe(rt::ClassInfo<BannerAds>& c) {
    c.method("DestroyBannerAds", &BannerAds::DestroyBannerAds);
}

void BannerAds::onBegin() {
    // Back in the menu with the banner still kept from before: a second banner would
    // stack on the first and never go away, so the kept one serves.
    for (rt::GameObject* o : world().objects())
        if (o != &object() && o->getComponent<BannerAds>()) {
            destroy(object());
            return;
        }
    // The banner is asked for at once, without waiting for the network's start-up.
    rt::ads(world()).initialize([] {});
    RequestBanner();
    world().keepAcrossLoads(object());
}

void BannerAds::RequestBanner() {
    rt::AdNetwork& network = rt::ads(world());
    bannerView = network.createBanner(network.units().banner, {360, 60}, rt::AdPosition::Bottom);
    bannerView->load(rt::AdRequest{});
}

void BannerAds::onPhysicsStep() {
    if (scenes().currentIndex() <= kLastBannerScene) return;
    DestroyBannerAds();
    destroy(object());
}

void BannerAds::DestroyBannerAds() {
    if (bannerView) bannerView->hide();
}
