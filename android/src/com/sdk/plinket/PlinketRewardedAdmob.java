package com.sdk.plinket;

/**
 * The rewarded-video side of the ad component. The ad network reports on its own threads; these
 * natives carry the three events into the game library.
 */
public class PlinketRewardedAdmob {
    public native void PlinketOnRewardADLoaded();

    public native void PlinketOnRewardAdFailedToLoad();

    public native void PlinketOnUserEarnedReward();

    /** Event codes for {@link #reportOnNewThread}. */
    public static final int LOADED = 0;
    public static final int FAILED_TO_LOAD = 1;
    public static final int EARNED = 2;

    /**
     * Reports the given events, in order, from a new thread, the way the ad network does. The
     * caller joins the returned thread when it wants to wait for them.
     */
    public static Thread reportOnNewThread(final int[] events) {
        final PlinketRewardedAdmob ads = new PlinketRewardedAdmob();
        Thread t = new Thread(() -> {
            for (int e : events) {
                switch (e) {
                    case LOADED: ads.PlinketOnRewardADLoaded(); break;
                    case FAILED_TO_LOAD: ads.PlinketOnRewardAdFailedToLoad(); break;
                    case EARNED: ads.PlinketOnUserEarnedReward(); break;
                    default: break;
                }
            }
        }, "ad-network");
        t.start();
        return t;
    }
}
