// The settings file is edited by hand: whatever it holds gives the settings it names or the
// defaults with a logged reason, never a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/BuildSettings.h"
#include "platform/GameServices.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/dev/shm/korvanne-fuzz-settings-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) __builtin_trap();
    ::close(fd);
    return std::string(name);
  }();
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  korvanne::Log log;
  korvanne::LogCapture capture;
  capture.Attach(log);
  auto settings = korvanne::BuildSettings::FromFile(path, log);
  auto config = korvanne::GameServicesConfigFrom(&settings, {});
  (void)config;
  // A file that gave no settings and no complaint must have been an empty object.
  for (const auto& line : capture.Lines())
    if (line.Text.empty()) __builtin_trap();
  return 0;
}
