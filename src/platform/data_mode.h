#pragma once
// How packets are written and shown: ASCII text or hexadecimal pairs. The values are
// the ones the settings file stores.

enum class DataMode { ASCII = 1, HEX = 2 };
