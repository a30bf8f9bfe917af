#include "game/ads/AdmobIntegration.h"

#include "runtime/content/SceneManager.h"

namespace {
// Scenes at this index of the scene order and below carry the banner.
constexpr int kLastBannerScene = 3;
}  // namespace

void AdmobIntegration::describe(rt::ClassInfo<AdmobIntegration>& c) {
    c.method("DestroyBannerAds", &AdmobIntegration::DestroyBannerAds);
}

void AdmobIntegration::onBegin() {
    // Back in the menu with the banner still kept from before: a second banner would
    // stack on the first and never go away, so the kept one serves.
    for (rt::GameObject* o : world().objects())
        if (o != &object() && o->getComponent<AdmobIntegration>()) {
            destroy(object());
            return;
        }
    // The banner is asked for at once, without waiting for the network's start-up.
    rt::ads(world()).initialize([] {});
    RequestBanner();
    world().keepAcrossLoads(object());
}

void AdmobIntegration::RequestBanner() {
    rt::AdNetwork& network = rt::ads(world());
    bannerView = network.createBanner(network.units().banner, {360, 60}, rt::AdPosition::Bottom);
    bannerView->load(rt::AdRequest{});
}

void AdmobIntegration::onPhysicsStep() {
    if (scenes().currentIndex() <= kLastBannerScene) return;
    DestroyBannerAds();
    destroy(object());
}

void AdmobIntegration::DestroyBannerAds() {
    if (bannerView) bannerView->hide();
}
