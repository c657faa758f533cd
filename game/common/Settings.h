#pragma once
// The game's two settings: the store-page addresses opened by the rate buttons. Each has a
// default, which $BRIMBEL_RATE_URL / $BRIMBEL_STORE_URL and then --rate-url / --store-url override.
#include <string>

class Settings {
public:
    static Settings& instance();

    static constexpr const char* kDefaultRateUrl =
        "https://play.google.com/store/apps/details?id=com.quorvane.brimbel";
    static constexpr const char* kDefaultStoreUrl =
        "https://play.google.com/store/apps/details?id=com.quorvane.brimbel&showAllReviews=true";
    static constexpr const char* kRateUrlVariable = "BRIMBEL_RATE_URL";
    static constexpr const char* kStoreUrlVariable = "BRIMBEL_STORE_URL";

    // Opened by the main screen's rate button.
    const std::string& rateUrl() const { return rateUrl_; }
    // Opened by the level-complete panel's Rate button.
    const std::string& storeUrl() const { return storeUrl_; }

    // Only http(s) addresses are taken: anything else could make the platform's opener launch
    // a program or open a local file. A refused value logs one line and keeps the old one.
    bool setRateUrl(const std::string& url);
    bool setStoreUrl(const std::string& url);
    void loadFromEnvironment();
    void reset();  // back to the defaults

    // Both go through the engine's URL opener (recorded, not opened, in headless runs).
    bool openRatePage() const;
    bool openStorePage() const;

    static bool isWebAddress(const std::string& url);

private:
    std::string rateUrl_ = kDefaultRateUrl;
    std::string storeUrl_ = kDefaultStoreUrl;
};
