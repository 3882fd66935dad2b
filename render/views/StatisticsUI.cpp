/*
 * Draws the statistics window: a title, two tabs and the page the window object has selected. The
 * object supplies series, tallies, axes and texts ready made, and the code here turns them into
 * positions and colours. The line chart and the run bars share one axis frame and one colour
 * table, so a resource looks the same in a line, its legend dot and a bar. Each page is laid out
 * from the top down, every block starting where the one before it ended.
 */
#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "ui/Statistics.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "views/WindowKit.h"

namespace korvanne::render::views {

// Three bars on a common baseline. A bar is 0.42 r wide and the next starts 0.79 r further on, so
// together they span 2 * 0.79 + 0.42 = 2 r, the icon's full width.
void ChartIcon(ImDrawList* dl, ImVec2 c, float r, ImU32 ink) {
  const float w = r * 0.42f;
  const float heights[] = {0.8f, 1.4f, 1.1f};
  for (int i = 0; i < 3; ++i) {
    const float x = c.x - r + static_cast<float>(i) * (w + r * 0.37f);
    dl->AddRectFilled(ImVec2(x, c.y + r - heights[i] * r), ImVec2(x + w, c.y + r), ink, 2);
  }
}

namespace {

using Stats = korvanne::StatisticsUI;

// One colour per resource kind, told apart on the dark sheet.
ImU32 SeriesColor(int kind, float alpha = 1.0f) {
  static constexpr float kColors[6][3] = {{0.93f, 0.58f, 0.27f}, {0.62f, 0.86f, 0.32f},
                                          {0.78f, 0.78f, 0.84f}, {0.40f, 0.70f, 1.00f},
                                          {1.00f, 0.86f, 0.22f}, {0.96f, 0.50f, 0.72f}};
  // A kind outside the table takes the colour at its nearer end, so 6 and above look like 5.
  const auto& k = kColors[std::clamp(kind, 0, 5)];
  return Rgba(k[0], k[1], k[2], alpha);
}

// Measures the text as one line: the wrap width of 0 turns wrapping off.
float TextWidth(ImFont* font, float size, const std::string& text) {
  return font->CalcTextSizeA(size, 1e9f, 0, text.c_str()).x;
}

// A plot's frame: a dark ground, grid lines at the axis' ticks with their labels on the left.
void Axes(Canvas& c, ImVec2 a, ImVec2 b, const ChartAxis& axis,
          const std::vector<std::string>& labels) {
  const float s = c.s, fs = 22 * s;
  c.dl->AddRectFilled(a, b, Rgba(0, 0, 0, 0.25f), 8 * s);
  for (size_t i = 0; i < axis.ticks.size() && i < labels.size(); ++i) {
    // A tick's share of axis.top is its share of the plot's height: with a top of 200 and a plot
    // 400 high, tick 50 lies 100 above the bottom. axis.top must not be zero.
    const float y = b.y - (b.y - a.y) * axis.ticks[i] / axis.top;
    c.dl->AddLine(ImVec2(a.x, y), ImVec2(b.x, y), Rgba(1, 1, 1, i == 0 ? 0.6f : 0.15f), 2 * s);
    // Labels are right-aligned 10 outside the plot's left edge, so the caller has to leave room
    // for the widest one there.
    const float w = TextWidth(c.Regular(), fs, labels[i]);
    TextAt(c.dl, c.Regular(), fs, ImVec2(a.x - 10 * s - w, y - fs / 2), Rgba(1, 1, 1, 0.7f),
           labels[i]);
  }
  c.dl->AddLine(a, ImVec2(a.x, b.y), Rgba(1, 1, 1, 0.6f), 2 * s);
}

float WidestLabel(Canvas& c, float fs, const std::vector<std::string>& labels) {
  float w = 0;
  for (const auto& l : labels) w = std::max(w, TextWidth(c.Regular(), fs, l));
  return w;
}

// The line chart: each shown series as a line over a faint fill; each drawn line notes its box
// under "StatisticsUI.Line.<kind>", so a test sees which lines the window drew.
void Lines(Canvas& c, const LineChart& chart, ImVec2 a, ImVec2 b) {
  const float s = c.s;
  Axes(c, a, b, chart.axis, chart.yLabels);
  const float fs = 22 * s;
  for (size_t i = 0; i < chart.xLabels.size(); ++i) {
    const auto& [at, label] = chart.xLabels[i];
    const float x = a.x + (b.x - a.x) * at;
    c.dl->AddLine(ImVec2(x, b.y), ImVec2(x, b.y + 8 * s), Rgba(1, 1, 1, 0.6f), 2 * s);
    const float w = TextWidth(c.Regular(), fs, label);
    // The newest label ends at the axis' end rather than run past it.
    const float left = at >= 1.0f ? b.x - w : x - w / 2;
    TextAt(c.dl, c.Regular(), fs, ImVec2(left, b.y + 12 * s), Rgba(1, 1, 1, 0.7f), label);
  }
  // The axes are already drawn by now, so an empty chart keeps its frame, and ChartsPage writes
  // its message over it.
  if (chart.empty) return;
  // The clip reaches 2 below the plot because a line at zero is 3 thick and would lose its lower
  // half.
  c.dl->PushClipRect(a, b + ImVec2(0, 2 * s), true);
  for (const auto& line : chart.series) {
    // A kind that gained nothing would only paint over the axis.
    if (line.hidden || line.values.size() < 2 ||
        std::all_of(line.values.begin(), line.values.end(), [](float v) { return v <= 0; }))
      continue;
    // At least 2 after the check above, which keeps the division by n - 1 valid.
    const size_t n = line.values.size();
    std::vector<ImVec2> points;
    float top = b.y;
    for (size_t p = 0; p < n; ++p) {
      const float x = a.x + (b.x - a.x) * static_cast<float>(p) / static_cast<float>(n - 1);
      // Values above the axis' top are held at the plot's upper edge.
      const float y = b.y - (b.y - a.y) * std::min(1.0f, line.values[p] / chart.axis.top);
      points.emplace_back(x, y);
      top = std::min(top, y);
    }
    // The area under a line can be concave, so it is filled as one quad per pair of neighbouring
    // points.
    for (size_t p = 0; p + 1 < n; ++p)
      c.dl->AddQuadFilled(points[p], points[p + 1], ImVec2(points[p + 1].x, b.y),
                          ImVec2(points[p].x, b.y), SeriesColor(line.kind, 0.10f));
    c.dl->AddPolyline(points.data(), static_cast<int>(n), SeriesColor(line.kind), 0, 3 * s);
    NoteBox(c.dl, "StatisticsUI.Line." + std::to_string(line.kind), ImVec2(a.x, top - 2 * s),
            ImVec2(b.x, b.y));
  }
  c.dl->PopClipRect();
}

// The runs' tallies as bars stacked by kind, with every tenth run's number beneath.
void Bars(Canvas& c, const RunBars& runs, ImVec2 a, ImVec2 b) {
  const float s = c.s, fs = 22 * s;
  Axes(c, a, b, runs.axis, runs.yLabels);
  const size_t n = runs.tallies.size();
  if (n == 0) return;
  // Room for at least ten runs, so a few don't become huge blocks: 3 runs in a plot 500 wide get
  // slots of 50 each.
  const float slot = (b.x - a.x) / static_cast<float>(std::max<size_t>(n, 10));
  const float labelW = WidestLabel(c, fs, runs.labels) + 12 * s;
  // Numbers are spaced by the widest label, so they don't run into each other: with labelW 60 and
  // slots of 25 the step is 2 + 1 = 3, or 75 between numbers. Eight runs then have theirs at
  // indexes 7, 4 and 1.
  const size_t every = std::max<size_t>(1, static_cast<size_t>(labelW / slot) + 1);
  for (size_t r = 0; r < n; ++r) {
    const float x0 = a.x + slot * static_cast<float>(r) + slot * 0.15f, x1 = x0 + slot * 0.7f;
    // The stack's current top, which climbs as kinds are added. With an axis top of 100 and a plot
    // 300 high, tallies of 20 and 10 give a piece 60 high and one of 30 on top of it.
    float y = b.y;
    for (size_t k = 0; k < runs.tallies[r].size(); ++k) {
      const float h = (b.y - a.y) * std::max(0.0f, runs.tallies[r][k]) / runs.axis.top;
      if (h <= 0) continue;
      c.dl->AddRectFilled(ImVec2(x0, std::max(a.y, y - h)), ImVec2(x1, y),
                          SeriesColor(static_cast<int>(k)));
      y -= h;
    }
    // Counted from the newest, so the latest run always has its number.
    if ((n - 1 - r) % every == 0)
      TextCentered(c.dl, c.Regular(), fs, ImVec2((x0 + x1) / 2, b.y + 12 * s + fs / 2),
                   Rgba(1, 1, 1, 0.7f), runs.labels[r]);
  }
}

// Here y is the running top of the next block, so changing one block's height moves everything
// below it.
void ChartsPage(Canvas& c, Stats& w, const Frame& f, float top) {
  const float s = c.s;
  const float left = f.a.x + 30 * s, right = f.b.x - 40 * s;
  // The hour/day switch; the one showing is lit.
  const ImVec2 mode(240 * s, 64 * s);
  for (int i = 0; i < 2; ++i) {
    const bool on = w.daily == (i == 1);
    WindowButton(c, w, i ? "Daily" : "Hourly", -1,
                 ImVec2(left + static_cast<float>(i) * (mode.x + 16 * s), top), mode,
                 on ? Rgba(0.30f, 0.55f, 0.75f, 0.95f) : Rgba(0.30f, 0.26f, 0.22f, 0.95f),
                 w.ModeLabels[static_cast<size_t>(i)], c.Regular(), 26 * s);
  }
  float y = top + mode.y + 20 * s;
  TextAt(c.dl, c.Regular(), 26 * s, ImVec2(left, y), Rgba(1, 0.93f, 0.75f), w.Caption);
  y += 48 * s;
  // Measured at 22, the size Axes draws its labels in; the two must stay equal. The extra 14
  // covers the 10 Axes leaves beside the plot, with 4 to spare.
  const float yLabels = WidestLabel(c, 22 * s, w.Chart.yLabels) + 14 * s;
  const ImVec2 pa(left + yLabels, y + 10 * s), pb(right, y + 500 * s);
  Lines(c, w.Chart, pa, pb);
  if (w.Chart.empty)
    TextCentered(c.dl, c.Regular(), 28 * s, (pa + pb) * 0.5f, Rgba(1, 1, 1, 0.6f), w.NoHistory);
  y = pb.y + 56 * s;
  // The legend: a button per resource that hides or shows its line.
  const float gap = 14 * s, entryW = (right - left - 2 * gap) / 3, entryH = 60 * s;
  for (size_t k = 0; k < w.Chart.series.size() && k < 6; ++k) {
    // A press rebuilds the chart: what this entry draws after it is taken first.
    const int kind = w.Chart.series[k].kind;
    const bool hidden = w.Chart.series[k].hidden;
    const std::string name = w.Chart.series[k].name;
    const ImVec2 pos(left + static_cast<float>(k % 3) * (entryW + gap),
                     y + static_cast<float>(k / 3) * (entryH + gap));
    // The button is named by the entry's place in the series, while the dot's colour goes by the
    // resource kind.
    WindowButton(c, w, "Series" + std::to_string(k), -1, pos, ImVec2(entryW, entryH),
                 hidden ? Rgba(0.18f, 0.17f, 0.16f, 0.95f) : Rgba(0.30f, 0.26f, 0.22f, 0.95f), name,
                 c.Regular(), 24 * s);
    const ImVec2 dot(pos.x + 24 * s, pos.y + entryH / 2);
    if (hidden)
      c.dl->AddCircle(dot, 9 * s, SeriesColor(kind, 0.7f), 0, 3 * s);
    else
      c.dl->AddCircleFilled(dot, 10 * s, SeriesColor(kind));
  }
  // Leaves room for both legend rows even if fewer entries fill them, so the run chart below stays
  // in place.
  y += 2 * entryH + gap + 30 * s;
  TextAt(c.dl, c.Regular(), 26 * s, ImVec2(left, y), Rgba(1, 0.93f, 0.75f), w.RunsCaption);
  y += 48 * s;
  const float runLabels = WidestLabel(c, 22 * s, w.Runs.yLabels) + 14 * s;
  // In a short window the bars' plot gives up height, keeping 60 above the window's foot for the
  // run numbers.
  const float bottom = std::min(y + 320 * s, f.b.y - 60 * s);
  Bars(c, w.Runs, ImVec2(left + runLabels, y + 10 * s), ImVec2(right, bottom));
}

// The counters in two columns, the income, then a card per building.
void OverviewPage(Canvas& c, Stats& w, const Frame& f, ImVec2 size, float top) {
  const float s = c.s;
  // The 80 is a margin of 30 on either side and 20 between the columns: a window 1000 wide has
  // columns of 460.
  const float colW = (size.x - 80 * s) / 2, rowH = 44 * s;
  for (size_t i = 0; i < w.Counters.size(); ++i) {
    const float x = f.a.x + 30 * s + static_cast<float>(i % 2) * (colW + 20 * s);
    const float y = top + static_cast<float>(i / 2) * rowH;
    c.dl->AddText(c.Regular(), 26 * s, ImVec2(x, y), Rgba(1, 1, 1, 0.75f),
                  w.Counters[i].first.c_str());
    const std::string& v = w.Counters[i].second;
    const float vw = c.Regular()->CalcTextSizeA(26 * s, 1e9f, 0, v.c_str()).x;
    c.dl->AddText(c.Regular(), 26 * s, ImVec2(x + colW - vw, y), Rgba(1, 0.9f, 0.6f), v.c_str());
  }
  // Rounded up, so an odd last counter still gets its row: 5 counters take 3 rows.
  const float rows = static_cast<float>((w.Counters.size() + 1) / 2);
  float y = top + 10 * s + rows * rowH;
  TextWrappedCentered(c.dl, c.Regular(), 26 * s, ImVec2(c.W / 2, y + 20 * s), size.x - 60 * s,
                      Rgba(0.8f, 1, 0.75f), w.Income);
  y += 70 * s;
  // The cards get whatever height the counters and the income line leave.
  const ImVec2 la(f.a.x + 30 * s, y), lb(f.b.x - 30 * s, f.b.y - 30 * s);
  const float cardH = 150 * s, gap = 12 * s;
  const float content = static_cast<float>(w.Cards.size()) * (cardH + gap);
  const float scrolled =
      ScrollList(c, w.WindowName() + ".List", la, lb, content, w.scrollOffset, w.scrollPosition);
  c.dl->PushClipRect(la, lb, true);
  for (size_t i = 0; i < w.Cards.size(); ++i) {
    const auto& card = w.Cards[i];
    const ImVec2 a(la.x, la.y + static_cast<float>(i) * (cardH + gap) - scrolled);
    const ImVec2 b(lb.x - 14 * s, a.y + cardH);
    if (b.y < la.y || a.y > lb.y) continue;
    Card(c, a, b);
    const float tx = a.x + 24 * s;
    c.dl->AddText(c.Regular(), 28 * s, ImVec2(tx, a.y + 14 * s), Rgba(1, 0.93f, 0.75f),
                  card.name.c_str());
    // The lines have fixed places in the card, so one without production shows a blank there and
    // its upgrade line doesn't move up.
    if (!card.production.empty())
      c.dl->AddText(c.Regular(), 24 * s, ImVec2(tx, a.y + 60 * s), Rgba(1, 1, 1, 0.8f),
                    card.production.c_str());
    c.dl->AddText(c.Regular(), 24 * s, ImVec2(tx, a.y + 102 * s), Rgba(0.8f, 1, 0.75f),
                  card.upgrade.c_str());
  }
  c.dl->PopClipRect();
}

}  // namespace

// Two pages under the title: the overview (counters, income, buildings) and the charts.
void StatisticsUI(Canvas& c, GameManager& gm) {
  EachOpen<korvanne::StatisticsUI>(c, gm, [&](korvanne::StatisticsUI& w) {
    const float s = c.s;
    const ImVec2 size(std::min(c.W - 40 * s, 1000 * s), std::min(c.H - 80 * s, 1600 * s));
    const Frame f = WindowFrame(c, w, w.Title, size);
    const ImVec2 tab(260 * s, 64 * s);
    for (int i = 0; i < 2; ++i) {
      // True for the tab whose page is showing: i is 1 for the charts and 0 for the overview.
      const bool on = (w.page == Stats::Page::Charts) == (i == 1);
      WindowButton(c, w, i ? "Charts" : "Overview", -1,
                   ImVec2(c.W / 2 + (i ? 8 * s : -8 * s - tab.x), f.y - 10 * s), tab,
                   on ? Rgba(0.35f, 0.55f, 0.28f, 0.95f) : Rgba(0.30f, 0.26f, 0.22f, 0.95f),
                   w.PageLabels[static_cast<size_t>(i)], c.Regular(), 26 * s);
    }
    const float top = f.y + tab.y + 16 * s;
    // The page is read again after the tabs, so a change made while they were handled shows in
    // this frame.
    if (w.page == Stats::Page::Charts)
      ChartsPage(c, w, f, top);
    else
      OverviewPage(c, w, f, size, top);
  });
}

}  // namespace korvanne::render::views
