// A print queue's papers and bins as the program numbers and names them.
//
// Paper and bin numbers are what printer setup shows, compares and passes
// back; a queue only knows keywords. The numbers follow fixed rules so the
// same queue always gives the same numbers:
//
// Papers: the standard paper number of the size (A4 9, Letter 1, Legal 5, ...).
// A size without one, or whose number an earlier paper of the queue already
// has, gets 256 + its position in the queue's list (from 0).
//
// Bins: a slot known by its keyword gets its classic bin number (see
// ClassicBinNumber: upper 1, lower 2, middle 3, manual 4, envelope 5,
// manual envelope 6, automatic 7, tractor 8, large capacity 11, cassette 14).
// Any other slot, or one whose number an earlier slot already has, gets
// 256 + its position in the queue's list (from 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/printer.h"

namespace platform {

inline constexpr int kFirstOwnNumber = 256;

// Distances from the paper's edges to its printable area, in points, with the
// sheet upright (portrait).
struct SheetMargins {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct QueuePaper {
  std::string keyword;  // what the job asks for ("A4", "iso_a4_210x297mm")
  std::string name;     // what people read ("A4", "US Letter")
  double width = 0;     // points, upright
  double length = 0;
  SheetMargins margins;
  std::int16_t number = 0;
};

struct QueueBin {
  std::string keyword;  // "Upper", "tray-1"
  std::string name;     // "Cassette", "Tray 1"
  std::int16_t number = 0;
};

// What a queue offers. `fromPpd` tells which option names its jobs use for
// the slot (the driver's InputSlot, or the printer's media-source).
struct QueueInfo {
  bool fromPpd = false;
  std::vector<QueuePaper> papers;
  std::vector<QueueBin> bins;
  int defaultPaper = -1;  // index into papers, -1 for none
  int defaultBin = -1;
};

// The classic number of a bin keyword, in any case and with or without
// separators ("Upper", "tray-1", "ManualFeed", "by-pass-tray"); 0 when the
// keyword has none.
int ClassicBinNumber(std::string_view keyword);

// Numbers for the bins of one queue, in its order (see the top of this file).
std::vector<std::int16_t> NumberBins(const std::vector<std::string>& keywords);

// Numbers for the papers of one queue, in its order, from each paper's
// standard number (0, or 256 and above, meaning none).
std::vector<std::int16_t> NumberPapers(const std::vector<int>& standardNumbers);

// `name` in a capability name field of `width` characters: NUL-padded to the
// width when shorter, whole (never cut) when not.
std::string NameField(std::string_view name, std::size_t width);

// The capability lists of a queue, with names in their fields.
tonnage::print::PrinterCapabilities CapabilitiesOf(const QueueInfo& queue);

// The first paper (bin) with `number`; null when the queue has none.
const QueuePaper* FindPaper(const QueueInfo& queue, std::int16_t number);
const QueueBin* FindBin(const QueueInfo& queue, std::int16_t number);

// A device URI fit to be shown: any user name and password taken out
// ("smb://user:secret@host/q" gives "smb://host/q").
std::string WithoutCredentials(std::string_view uri);

// Margins of a sheet turned to landscape the way print queues turn it (the
// upright sheet's bottom edge becomes the left edge).
SheetMargins Landscape(const SheetMargins& upright);

}  // namespace platform
