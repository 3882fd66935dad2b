#pragma once
// The system clipboard, for a copy of the record to paste anywhere. The window gives the game
// the desktop's; without one (the console, tests) a clipboard in memory stands in.
#include <optional>
#include <string>

namespace korvanne {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual bool SetText(const std::string& text) = 0;
  // Nothing when the clipboard holds no text.
  virtual std::optional<std::string> GetText() = 0;
};

class MemoryClipboard final : public IClipboard {
 public:
  bool SetText(const std::string& text) override {
    text_ = text;
    return true;
  }
  std::optional<std::string> GetText() override { return text_; }

 private:
  std::optional<std::string> text_;
};

}  // namespace korvanne
