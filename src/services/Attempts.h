#pragma once
// Tries a request that may fail up to a number of times: a sequence of `count` attempts
// and then `complete`. Each attempt decides for itself whether there is still something to
// do (a request whose answer is already there continues at once), so the attempts after a
// success pass through without a request.
#include "tween/TweenSeq.h"

namespace Zorvan {

inline TweenSeq Attempts(int count, const TweenStep& attempt, Continuation complete) {
    TweenSeq seq;
    for (int k = 0; k < count; ++k) seq.Add(attempt);
    seq.Add([complete = std::move(complete)](Continuation next) {
        if (complete) complete();
        next();
    });
    seq.Start();
    return seq;
}

} // namespace Zorvan
