/*
 * A changed fingerprint restarts the timer; an unchanged one reports true only strictly past the
 * limit.
 */
#include "app/autoplay/Watchdog.h"

bool Watchdog::Observe(const std::string& fingerprint, double nowSeconds) {
    if (!started_ || fingerprint != last_) {
        last_ = fingerprint;
        since_ = nowSeconds;
        started_ = true;
        return false;
    }
    return nowSeconds - since_ > limit_;
}
