/*
 * Loads one interstitial at scene start and shows it on request; a request that comes before
 * loading has finished does nothing.
 */
#include "game/ads/Ads_Intersitial.h"

void Ads_Intersitial::describe(rt::ClassInfo<Ads_Intersitial>& c) { c.method("GameOver", &Ads_Intersitial::GameOver); }

void Ads_Intersitial::onBegin() {
    rt::ads(world()).initialize([] {});
    // The request follows at once; it does not wait for the empty callback.
    RequestInterstitial();
}

void Ads_Intersitial::RequestInterstitial() {
    rt::AdNetwork& network = rt::ads(world());
    interstitial = network.createInterstitial(network.units().interstitial);
    interstitial->load(rt::AdRequest{});
}

void Ads_Intersitial::GameOver() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}
