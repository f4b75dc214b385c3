/*
 * Makes the inputs and the observers for the house ads tests. Pictures are compressed in memory
 * with TurboJPEG, so a test can put their bytes into its store without any files.
 * RecordingPresenter keeps the closing callback it gets from Present until the test calls Close.
 * AdNotices subscribes to the four events of an ad and counts them, so a test can run frames until
 * Any is above zero and then see which notice came.
 */
#pragma once
// What the house ads tests share: a catalogue of two units, JPEG pictures made on the spot, a
// presenter that records what it is asked to show, and a recorder of an ad's notices.
#include <turbojpeg.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/IHouseAdPresenter.h"
#include "platform/ads/IPlatformAd.h"

namespace tessera::tests {

// A width x height JPEG of one colour.
inline std::vector<std::uint8_t> MakeHouseAdJpeg(int width, int height, std::uint8_t red = 200) {
    // Three bytes a pixel, so 2 x 2 needs 12. The cast comes first so that the product is worked
    // out in size_t and not in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = red;
        rgb[i + 1] = 120;
        rgb[i + 2] = 40;
    }
    tjhandle handle = tjInitCompress();
    // A null buffer makes TurboJPEG allocate the output itself, which is why it is given back with
    // tjFree.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int result =
        tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size, TJSAMP_444, 90, 0);
    std::vector<std::uint8_t> jpeg;
    if (result == 0) {
        jpeg.assign(out, out + size);
    }
    tjFree(out);
    tjDestroy(handle);
    // Thrown only after the buffer and the handle are released, so a failure leaks neither.
    if (result != 0) {
        throw std::runtime_error("tjCompress2 failed");
    }
    return jpeg;
}

// A JPEG of a warm evening sky over dark hills, something to look at in screenshots.
inline std::vector<std::uint8_t> MakeLandscapeJpeg(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Height above the bottom edge: 1 in the top row, 0.5 halfway, and just above 0 in the
            // last row.
            const float up = 1.0f - static_cast<float>(y) / static_cast<float>(height);
            // The crest moves between 0.27 and 0.43 of the height, so the middle of the picture is
            // sky at every x.
            const float hill = 0.35f + 0.08f * std::sin(static_cast<float>(x) * 0.012f);
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            if (up < hill) {
                p[0] = 30, p[1] = static_cast<std::uint8_t>(60 + 40 * up), p[2] = 50;
            } else {
                // With up at most 1, red stays at 190 or above, green reaches 200 and blue 230, so
                // the casts to a byte do not overflow.
                p[0] = static_cast<std::uint8_t>(250 - 60 * up), p[1] = static_cast<std::uint8_t>(140 + 60 * up),
                p[2] = static_cast<std::uint8_t>(80 + 150 * up);
            }
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size, TJSAMP_444, 90, 0);
    std::vector<std::uint8_t> jpeg(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

// "nature" fills in every field and "city" only the ones it must have. "city" is in both units.
constexpr const char* TwoUnitCatalogue = R"({
  "Creatives": [
    {"Id": "nature", "Title": {"en": "Flowers and ladybirds", "de": "Blumen und Marienkäfer"},
     "Text": "New pictures", "Picture": "Nature/n1.jpg",
     "Link": "https://example.org/nature", "CloseAfterSeconds": 3},
    {"Id": "city", "Title": "Streets at night", "Picture": "City/c1.jpg"}
  ],
  "Units": [
    {"Id": "house-interstitial", "Format": "Interstitial", "Creatives": ["nature", "city"]},
    {"Id": "house-rewarded", "Format": "Rewarded", "Creatives": ["city"]}
  ]
})";

class RecordingPresenter final : public platform::IHouseAdPresenter {
public:
    // An ad counts as on screen while its closing callback is held, so Present needs a callback
    // that is not empty.
    bool IsPresenting() const override { return static_cast<bool>(_onClosed); }
    void Present(const platform::HouseAdContent& ad, std::function<void()> onClosed) override {
        Shown.push_back(ad);
        _onClosed = std::move(onClosed);
    }
    // The player closes the ad on screen.
    void Close() {
        // Taken out and cleared before the call, so the callback already sees IsPresenting as
        // false and may present the next ad without having it wiped afterwards. An ad must be on
        // screen, since calling an empty std::function throws.
        auto onClosed = std::move(_onClosed);
        _onClosed = nullptr;
        onClosed();
    }

    std::vector<platform::HouseAdContent> Shown;

private:
    std::function<void()> _onClosed;
};

// What an ad's notices were: how many of each, and the last error.
struct AdNoticeCounts {
    int Loaded = 0;
    int FailedToLoad = 0;
    int Closed = 0;
    int FailedToShow = 0;
    // Shared by failures to load and to show; the later one replaces the earlier.
    platform::AdError LastError;

    int Any() const { return Loaded + FailedToLoad + Closed + FailedToShow; }
};

// Counts an ad's notices while it lives.
class AdNotices : public AdNoticeCounts {
public:
    // The handlers hold this object's address, and notices sent before it was made are not
    // counted.
    explicit AdNotices(platform::IPlatformAd& ad) : _ad(ad) {
        _loaded = ad.EventLoaded.Add([this] { ++Loaded; });
        _failedToLoad = ad.EventFailedToLoad.Add([this](const platform::AdError& error) {
            ++FailedToLoad;
            LastError = error;
        });
        _closed = ad.EventClosed.Add([this] { ++Closed; });
        _failedToShow = ad.EventFailedToShow.Add([this](const platform::AdError& error) {
            ++FailedToShow;
            LastError = error;
        });
    }
    // Without this the ad would go on calling handlers of a destroyed object. The ad is held by
    // reference, so it must outlive the counter.
    ~AdNotices() {
        _ad.EventLoaded.Remove(_loaded);
        _ad.EventFailedToLoad.Remove(_failedToLoad);
        _ad.EventClosed.Remove(_closed);
        _ad.EventFailedToShow.Remove(_failedToShow);
    }
    // A copy would remove the same subscriptions a second time, while the handlers went on
    // counting into the first object.
    AdNotices(const AdNotices&) = delete;
    AdNotices& operator=(const AdNotices&) = delete;

private:
    platform::IPlatformAd& _ad;
    engine::Subscription _loaded = 0;
    engine::Subscription _failedToLoad = 0;
    engine::Subscription _closed = 0;
    engine::Subscription _failedToShow = 0;
};

}  // namespace tessera::tests
