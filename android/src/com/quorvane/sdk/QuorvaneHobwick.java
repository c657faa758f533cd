package com.quorvane.sdk;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the app's advertising component. The real one shows banners, full-screen ads,
 * rewarded videos and the more-games page; this one only records each call it receives, so the
 * native bridge can be checked end to end.
 */
public final class QuorvaneHobwick {
    private static final List<String> calls = new ArrayList<>();

    private QuorvaneHobwick() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static void bannerAdTop() { record("bannerAdTop"); }

    public static void hideBanner() { record("hideBanner"); }

    public static void showRectangleBanner(int position) { record("showRectangleBanner(" + position + ")"); }

    public static void rectangleBannerHide() { record("rectangleBannerHide"); }

    public static void interstitialAd() { record("interstitialAd"); }

    public static void RewardVideoAD() { record("RewardVideoAD"); }

    public static void moreApps() { record("moreApps"); }

    /** The calls received so far, one a line, oldest first; clears the record. */
    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }
}
