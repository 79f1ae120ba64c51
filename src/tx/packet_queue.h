#pragma once
// The order in which packets leave the port, as plain state: the packets waiting their
// turn, and the one going out with the rule that decides, from what the port reports,
// whether it needs more writing, is still draining, has left, or has stalled and is
// given up. No I/O here: the send queue (send_queue.h) asks the port and acts.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tx/command_encoding.h"

// Packets that wait while one goes out, in the order they were asked for. Bounded, so a
// line that takes bytes slower than they are asked for cannot pile up requests forever.
class PacketQueue {
  public:
    static constexpr size_t kMaxWaiting = 32;

    // Adds a packet (its bytes and the body of its sent entry) behind the others; false
    // when kMaxWaiting packets already wait.
    bool Push(Composition packet);
    // The packet whose turn is next, taken out of the queue; none when empty.
    std::optional<Composition> Pop();
    bool Full() const { return packets.size() >= kMaxWaiting; }
    bool Empty() const { return packets.empty(); }
    size_t Size() const { return packets.size(); }
    void Clear() { packets.clear(); }

  private:
    std::deque<Composition> packets;
};

// What the writer does next with the packet going out.
enum class WriteStep {
    Write,       // the driver has not taken every byte yet: hand it more when it has room
    AwaitDrain,  // every byte is with the driver, which has not sent them all yet
    Done,        // the packet has left
    GiveUp,      // the line has taken no byte for kStallMs: what is left is discarded
};

// The packet going out: its bytes, how many the driver has taken, and when the line was
// last seen to move.
class OutgoingPacket {
  public:
    // A line that takes no byte for this long gives the packet up.
    static constexpr int64_t kStallMs = 1000;

    // The packet starts going out at nowMs (its purge has just run).
    void Begin(std::string_view packet, int64_t nowMs);
    bool Active() const { return active; }
    // The bytes the driver has not taken yet.
    std::string_view Unsent() const;
    // The driver took n more bytes.
    void Taken(size_t n);
    // The next step, given how many bytes the driver still holds unsent (a failed query,
    // below 0, counts as none). The line moves while the bytes not yet on it, unsent and
    // queued together, become fewer; a clock that went back starts the count anew.
    WriteStep Next(int outputQueued, int64_t nowMs);
    // The packet has left or was given up: none is going out.
    void End();

  private:
    std::string bytes;
    size_t taken = 0;
    bool active = false;
    int64_t notOnLine = 0;  // unsent and queued bytes when the line last moved
    int64_t lastMoveMs = 0;
};

// When to look again for the end of a drain: after about the time the queued bytes take
// on the line at baud (10 bits a byte), at least 1 ms and at most 100 ms, so a line whose
// rate the driver does not keep to is still looked at often.
int DrainCheckMs(int outputQueued, uint32_t baud);
