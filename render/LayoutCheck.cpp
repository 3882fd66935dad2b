/*
 * Records the rectangles a frame draws and then looks for layout faults among them. BeginFrame
 * empties the log, View opens a view, and each Add files its item under the view opened last and
 * the current layer. Check then works in two passes: it first finds the box each text belongs to,
 * and then compares the items pair by pair, using those boxes to tell intended overlaps from
 * faults.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include <glm/common.hpp>

namespace korvanne::render {

namespace {

// Half a pixel of rounding and the font's own overhang are not faults.
constexpr float kSlack = 2.0f;

float Area(const Rect& r) {
  return std::max(0.0f, r.max.x - r.min.x) * std::max(0.0f, r.max.y - r.min.y);
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// Both sides of the shared area must exceed the slack, so neighbours that touch or share a 2-unit
// strip do not count, while a 3 by 3 corner does.
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > kSlack && h > kSlack;
}

std::string RectText(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.min.x, r.min.y, r.max.x - r.min.x,
                r.max.y - r.min.y);
  return buf;
}

bool IsArea(LayoutItem::Kind k) {
  return k == LayoutItem::Panel || k == LayoutItem::Box;
}

}  // namespace

// Digits are masked so that findings differing only in a number share a key: "Lot 12" and "Lot 47"
// both become "Lot ##". The count of digits still matters, so "Lot 7" gets a key of its own.
std::string LayoutFinding::Key() const {
  std::string k = what + "|" + a + "|" + b;
  for (char& ch : k)
    if (ch >= '0' && ch <= '9') ch = '#';
  return k;
}

std::string LayoutFinding::Describe() const {
  std::string line = what + ": \"" + a + "\" " + RectText(ra);
  // A finding about a single item has neither a second name nor a second rectangle with width, so
  // its line ends after the first.
  if (!b.empty() || rb.max.x > rb.min.x) line += " and \"" + b + "\" " + RectText(rb);
  return line;
}

void LayoutLog::BeginFrame() {
  items_.clear();
  missing_.clear();
  views_.clear();
  layer_ = base_ = floating_ = 0;
  world_ = false;
  if (began) began();
}

void LayoutLog::View(const std::string& name, bool floats) {
  views_.push_back(name);
  world_ = false;
  // Each view starts again from the base layer, so a layer raised during the view before does not
  // carry over.
  layer_ = base_;
  if (floats) Float();
}

void LayoutLog::Add(LayoutItem::Kind kind, const std::string& name, Rect rect) {
  // Items thinner than one unit either way, inverted rectangles included, are dropped and take no
  // part in the checks.
  if (rect.max.x - rect.min.x < 1 || rect.max.y - rect.min.y < 1) return;
  // An item added before any View gets -1, which Check prints without a view prefix.
  const int view = static_cast<int>(views_.size()) - 1;
  items_.push_back({kind, name, rect, view, world_, layer_});
}

void LayoutLog::MissingGlyph(const std::string& text, unsigned codepoint) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", codepoint);
  missing_.push_back({"missing glyph " + std::string(buf), text, {}, {}, {}});
}

std::vector<LayoutFinding> LayoutLog::Check(float width, float height) const {
  std::vector<LayoutFinding> out = missing_;
  const Rect window{{0, 0}, {width, height}};
  auto viewName = [this](int v) {
    return v >= 0 && v < static_cast<int>(views_.size()) ? views_[v] + ": " : std::string();
  };
  auto named = [&](const LayoutItem& i) { return viewName(i.view) + i.name; };
  // The box of each text: the smallest control, panel or box of its own view and layer that
  // holds it, or else the smallest under its middle.
  std::vector<int> boxOf(items_.size(), -1);
  for (size_t i = 0; i < items_.size(); ++i) {
    const LayoutItem& t = items_[i];
    if (t.kind != LayoutItem::Text) continue;
    // Becomes true once some candidate holds the whole text; from then on, those that merely lie
    // under its middle are skipped.
    bool holds = false;
    for (size_t j = 0; j < items_.size(); ++j) {
      const LayoutItem& b = items_[j];
      if (b.kind == LayoutItem::Text || b.view != t.view || b.layer != t.layer) continue;
      const bool in = Inside(t.rect, b.rect);
      if (!in && (holds || !b.rect.Contains(t.rect.Center()))) continue;
      // The first candidate that holds the text replaces one found by its middle, whatever their
      // sizes. A text 120 wide centred on a button 100 wide, both inside a panel 400 wide,
      // therefore gets the panel as its box. Between candidates of the same sort the smaller area
      // wins, and a tie keeps the earlier one.
      if (boxOf[i] < 0 || (in && !holds) || Area(b.rect) < Area(items_[boxOf[i]].rect))
        boxOf[i] = static_cast<int>(j);
      holds = holds || in;
    }
    // Only a box chosen by the text's middle can fail this test; a text without a box is not
    // reported here.
    if (boxOf[i] >= 0 && !Inside(t.rect, items_[boxOf[i]].rect))
      out.push_back({"text leaves its box", named(t), named(items_[boxOf[i]]), t.rect,
                     items_[boxOf[i]].rect});
    // Items marked as world are exempt from the window's bounds.
    if (!t.world && !Inside(t.rect, window))
      out.push_back({"text leaves the window", named(t), {}, t.rect, {}});
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    // Starting at i + 1 visits each pair once and never compares an item with itself.
    for (size_t j = i + 1; j < items_.size(); ++j) {
      const LayoutItem& a = items_[i];
      const LayoutItem& b = items_[j];
      // Items on different layers may cover each other freely.
      if (a.layer != b.layer || !Overlap(a.rect, b.rect)) continue;
      const bool sameView = a.view == b.view;
      // A text in its own box, and a view's own things on its own panels, belong together.
      if (a.kind == LayoutItem::Text && boxOf[i] == static_cast<int>(j)) continue;
      if (b.kind == LayoutItem::Text && boxOf[j] == static_cast<int>(i)) continue;
      if (sameView && (IsArea(a.kind) || IsArea(b.kind))) continue;
      // A text whose box lies over another view's thing is told once, as its box.
      if (!sameView && a.kind == LayoutItem::Text && boxOf[i] >= 0 &&
          Overlap(items_[boxOf[i]].rect, b.rect))
        continue;
      if (!sameView && b.kind == LayoutItem::Text && boxOf[j] >= 0 &&
          Overlap(items_[boxOf[j]].rect, a.rect))
        continue;
      // Covers a text that lies wholly on a control other than its own box, as when a smaller
      // control inside that one was chosen.
      if (sameView && a.kind == LayoutItem::Text && b.kind != LayoutItem::Text &&
          Inside(a.rect, b.rect))
        continue;
      if (sameView && b.kind == LayoutItem::Text && a.kind != LayoutItem::Text &&
          Inside(b.rect, a.rect))
        continue;
      out.push_back({"overlap", named(a), named(b), a.rect, b.rect});
    }
  }
  return out;
}

}  // namespace korvanne::render
