/*
 * Holds the waiting packets in order and tracks the progress of the one going out. Begin resets
 * that progress, Taken advances it as the driver accepts bytes, and Next judges from it and the
 * driver's queue what to do.
 */
#include "tx/packet_queue.h"

#include <algorithm>
#include <utility>

bool PacketQueue::Push(Composition packet) {
    if (Full()) {
        return false;
    }
    packets.push_back(std::move(packet));
    return true;
}

std::optional<Composition> PacketQueue::Pop() {
    if (packets.empty()) {
        return std::nullopt;
    }
    Composition next = std::move(packets.front());
    packets.pop_front();
    return next;
}

void OutgoingPacket::Begin(std::string_view packet, int64_t nowMs) {
    bytes.assign(packet);
    taken = 0;
    active = true;
    notOnLine = static_cast<int64_t>(bytes.size());
    lastMoveMs = nowMs;
}

std::string_view OutgoingPacket::Unsent() const {
    return std::string_view(bytes).substr(std::min(taken, bytes.size()));
}

void OutgoingPacket::Taken(size_t n) {
    taken = std::min(bytes.size(), taken + n);
}

WriteStep OutgoingPacket::Next(int outputQueued, int64_t nowMs) {
    const auto unsent = static_cast<int64_t>(bytes.size() - taken);
    // Bytes handed to the driver are no progress until they leave its queue: of 100 bytes with 60
    // taken and 25 still queued, 40 + 25 = 65 are left.
    const int64_t left = unsent + std::max(0, outputQueued);
    if (left == 0) {
        return WriteStep::Done;
    }
    if (left < notOnLine || nowMs < lastMoveMs) {
        notOnLine = left;
        lastMoveMs = nowMs;
    } else if (nowMs - lastMoveMs >= kStallMs) {
        return WriteStep::GiveUp;
    }
    return unsent > 0 ? WriteStep::Write : WriteStep::AwaitDrain;
}

void OutgoingPacket::End() {
    active = false;
    bytes.clear();
    taken = 0;
}

int DrainCheckMs(int outputQueued, uint32_t baud) {
    if (baud == 0 || outputQueued <= 0) {
        return 1;
    }
    // Computed in 64 bits, since the product can exceed an int. For 48 bytes at 9600 baud it gives
    // 480000 / 9600 = 50 ms.
    const int64_t lineMs = static_cast<int64_t>(outputQueued) * 10 * 1000 / baud;
    return static_cast<int>(std::clamp<int64_t>(lineMs, 1, 100));
}
