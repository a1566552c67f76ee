// InterstitialCap: which of the interstitials a game asks for are shown, decided the way an ad mediation
// SDK decides it on a phone — none in the session's first seconds, a least time between two shown ones,
// and none shortly after a rewarded video. The game asks on every screen switch; the SDK shows few.
//
//   InterstitialCap cap(InterstitialCapSettings{.startDelay = 30, .minInterval = 45,
//                                               .afterRewardedVideo = 10});
//   cap.RewardedVideo(12.0);                    // a rewarded video asked for or answered at 12 s
//   InterstitialCap::Decision d = cap.Request(50.0);   // d.shown, and d.reason in words
//
// Times are seconds of the session on one clock the caller chooses (the desktop host's: real time since
// it started). The cap keeps no clock of its own and takes no lock; a zero setting switches its rule off,
// so the default-constructed settings show every interstitial.
#pragma once

#include <optional>
#include <string>

#include "engine/reflect/Declare.h"
#include "engine/reflect/Type.h"

namespace engine {

struct InterstitialCapSettings {
  TIPTOE_RECORD(InterstitialCapSettings)

  float startDelay = 0;          // none before this many seconds of the session
  float minInterval = 0;         // at least this long between two shown ones
  float afterRewardedVideo = 0;  // none this long after a rewarded video was asked for or answered

  // Throws ContentError naming `shown_path` for a malformed object or a negative time.
  static InterstitialCapSettings Read(const Json& json, const std::string& shown_path);
  // Fails `ctx` (a settings file's reader, standing at this record's member) for a negative time.
  void Check(ReadContext& ctx) const;
};

class InterstitialCap {
 public:
  struct Decision {
    bool shown = false;
    std::string reason;  // "shown", or the rule that held it back with the times involved
  };

  explicit InterstitialCap(InterstitialCapSettings settings = {}) : settings_(settings) {}

  // The host methods that ask for an interstitial: "showInter", "showOtherInter", "showFullScreen".
  static bool IsInterstitial(const std::string& host_method);

  // An interstitial asked for at `now`: shown or held back (a shown one restarts the interval).
  Decision Request(double now);
  // A rewarded video asked for or answered at `now`.
  void RewardedVideo(double now);

  const InterstitialCapSettings& settings() const { return settings_; }

 private:
  InterstitialCapSettings settings_;
  std::optional<double> last_shown_;
  std::optional<double> last_video_;
};

}  // namespace engine
