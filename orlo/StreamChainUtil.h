// Links a stream to the next (lower) stream of its chain and, when told to, owns it.
// Destroying the top of a chain destroys the whole chain, top first; it never flushes.
#pragma once

namespace orlo {

template <typename Stream> class StreamChainUtil {
public:
    StreamChainUtil(const StreamChainUtil&) = delete;
    StreamChainUtil& operator=(const StreamChainUtil&) = delete;

    virtual ~StreamChainUtil() {
        if (ownsNext && next != nullptr) {
            delete next;
        }
    }

protected:
    explicit StreamChainUtil(Stream* next_ = nullptr, bool ownsNext_ = false)
        : next(next_), ownsNext(ownsNext_) {}

    Stream* next;
    bool ownsNext;
};

} // namespace orlo
