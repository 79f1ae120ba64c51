#pragma once
// Where the kernel lists its tty devices: a folder per device, holding its device numbers
// ("dev"), a "device" link when hardware is behind it, and the "type" of a legacy UART.
// The program reads it for the port list, the identity of a port before it is opened and
// an adapter's latency timer; tests hand the program a tree of their own instead.
inline constexpr char kTtyClassRoot[] = "/sys/class/tty";
