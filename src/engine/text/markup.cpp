#include "engine/text/markup.h"

#include <algorithm>
#include <vector>

#include "engine/enginestate.h"
#include "foundation/messages/errors.h"

namespace {

constexpr int kLastSlot = kRepsSlots - 1;

// One piece of a line being rewritten.
struct Piece {
  enum Type : std::uint8_t { kLiteral, kMarker, kBreak } type;
  int entry;          // kMarker
  std::string text;   // kLiteral
};

const std::string kBreak = "\\break";

// Splits the line into literal runs and protected "\break" words.
std::vector<Piece> SplitLine(const std::string& line) {
  std::vector<Piece> pieces;
  std::string run;
  for (size_t i = 0; i < line.size();) {
    if (line.compare(i, kBreak.size(), kBreak) == 0 && (i == 0 || line[i - 1] != '\\')) {
      if (!run.empty()) pieces.push_back({Piece::kLiteral, 0, std::move(run)});
      run.clear();
      pieces.push_back({Piece::kBreak, 0, {}});
      i += kBreak.size();
    } else {
      run += line[i++];
    }
  }
  if (!run.empty()) pieces.push_back({Piece::kLiteral, 0, std::move(run)});
  return pieces;
}

// Replaces every occurrence of the entry's key inside literal runs by its marker.
void PackKey(std::vector<Piece>& pieces, const std::string& key, int entry) {
  // Most keys are in no line: the pieces are rebuilt only when one holds it.
  const auto holds = [&key](const Piece& p) { return p.type == Piece::kLiteral && p.text.find(key) != std::string::npos; };
  if (std::none_of(pieces.begin(), pieces.end(), holds)) return;
  std::vector<Piece> out;
  out.reserve(pieces.size());
  for (Piece& p : pieces) {
    if (p.type != Piece::kLiteral || p.text.find(key) == std::string::npos) {
      out.push_back(std::move(p));
      continue;
    }
    size_t from = 0;
    for (size_t at; (at = p.text.find(key, from)) != std::string::npos; from = at + key.size()) {
      if (at > from) out.push_back({Piece::kLiteral, 0, p.text.substr(from, at - from)});
      out.push_back({Piece::kMarker, entry, {}});
    }
    if (from < p.text.size()) out.push_back({Piece::kLiteral, 0, p.text.substr(from)});
  }
  pieces.swap(out);
}

}  // namespace

bool IsReservedRepsSlot(int slot) { return slot == 59 || slot == 60 || slot == 61 || slot == 91 || slot == 93; }

void HTClr() {
  gReps.LastIndex = -1;
  gReps.FontState = 1;
}

void HTRep(std::uint16_t mask, const std::string& key, const std::string& opening, const std::string& closing,
           std::uint8_t kind) {
  if (key.empty()) Signal("DllCalls:HTRep1 - Null input key");
  int slot = gReps.LastIndex + 1;
  while (slot <= kLastSlot && IsReservedRepsSlot(slot)) {
    gReps.Entries[slot] = TReplacements{};
    if (++slot > kLastSlot) Signal("DllCalls:HTRep2 - Out of String Space");
  }
  if (slot > kLastSlot) Signal("DllCalls:HTRep3 - Out of String Space");
  gReps.Entries[slot] = TReplacements{mask, kind, key, opening, closing};
  gReps.LastIndex = slot;
}

const TReplacements* HTRowInForce(const std::string& key) {
  const int last = std::min(gReps.LastIndex, kLastSlot);
  for (int i = 0; i <= last; ++i) {
    const TReplacements& e = gReps.Entries[i];
    if (e.Key == key && (e.Mask & gReps.Mask) == e.Mask) return &e;
  }
  return nullptr;
}

std::uint16_t HTSelect(std::uint16_t mask) {
  const std::uint16_t previous = gReps.Mask;
  gReps.Mask = mask;
  return previous;
}

void HtStgFont(int state, bool flag, std::string& fragment) {
  if (flag) {
    fragment = gReps.FontFragments[1];
    return;
  }
  if (state >= 1 && state <= 3) fragment = gReps.FontFragments[state - 1];
}

void HTStr(const std::string& line, std::string& out) {
  std::vector<Piece> pieces = SplitLine(line);
  const int last = std::min(gReps.LastIndex, kLastSlot);
  std::array<bool, kRepsSlots> on{};
  for (int i = 0; i <= last; ++i) {
    const TReplacements& e = gReps.Entries[i];
    if (e.Key.empty() || (e.Mask & gReps.Mask) != e.Mask) continue;
    on[i] = true;
    PackKey(pieces, e.Key, i);
  }

  bool fragmentFlag = false;  // local to one call: set by kind 4, cleared by kind 5
  out.clear();
  for (const Piece& p : pieces) {
    if (p.type == Piece::kLiteral) {
      out += p.text;
      continue;
    }
    if (p.type == Piece::kBreak) {
      out += kBreak;
      continue;
    }
    const TReplacements& e = gReps.Entries[p.entry];
    if (e.Kind == 4) {
      on[p.entry] = true;
      fragmentFlag = true;
    } else if (e.Kind == 5) {
      on[p.entry] = true;
      fragmentFlag = false;
    }
    std::string font;
    if (on[p.entry]) {
      if (e.Kind >= 1 && e.Kind <= 3) gReps.FontState = e.Kind;
      out += e.Opening;
      if (e.Kind == 5) {
        HtStgFont(gReps.FontState, fragmentFlag, font);
        out += font;
      }
    } else {
      if (e.Kind == 2 || e.Kind == 3) gReps.FontState = 1;
      out += e.Closing;
      if (e.Kind == 5 || fragmentFlag) {
        HtStgFont(gReps.FontState, fragmentFlag, font);
        out += font;
      }
    }
    on[p.entry] = !on[p.entry];
  }
}
