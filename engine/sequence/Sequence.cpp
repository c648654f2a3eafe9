/*
 * Keeps the totals behind FrameBytes and FrameCount. Each frame adds its size when allocated, and
 * the sized delete gets the same size back, so no frame has to store it.
 */
#include "engine/sequence/Sequence.h"

#include <new>

namespace engine {

namespace {
std::size_t g_bytes = 0;
std::size_t g_frames = 0;
}  // namespace

void* Sequence::promise_type::operator new(std::size_t n) {
    g_bytes += n;
    ++g_frames;
    return ::operator new(n);
}

void Sequence::promise_type::operator delete(void* p, std::size_t n) noexcept {
    g_bytes -= n;
    --g_frames;
    ::operator delete(p);  // clang 14 has no sized form without -fsized-deallocation
}

std::size_t Sequence::FrameBytes() {
    return g_bytes;
}
std::size_t Sequence::FrameCount() {
    return g_frames;
}

}  // namespace engine
