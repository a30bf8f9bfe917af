/*
 * Requests one interstitial from the ad network as the component begins and keeps it; the
 * "GameOver" control then shows it, or does nothing if loading has not finished.
 */
#include "game/ads/InterstitialAds.h"

void InterstitialAds::describe(rt::ClassInfo<InterstitialAds>& c) { c.method("GameOver", &InterstitialAds::showIfLoaded); }

void InterstitialAds::onBegin() {
    rt::ads(world()).initialize([] {});
    RequestInterstitial();
}

void InterstitialAds::RequestInterstitial() {
    rt::AdNetwork& network = rt::ads(world());
    interstitial = network.createInterstitial(network.units().interstitial);
    interstitial->load(rt::AdRequest{});
}

void InterstitialAds::showIfLoaded() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}
