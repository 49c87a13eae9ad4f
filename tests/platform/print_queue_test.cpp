// Numbers and names of a queue's papers and bins.
#include "print_queue.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Numbers = std::vector<std::int16_t>;

TEST(BinNumbers, UsualSlotsGetTheClassicNumbersWhateverTheirSpelling) {
  for (const auto& [slot, number] : {std::pair<const char*, int>{"Upper", 1}, {"tray-1", 1}, {"TRAY_2", 2},
                                     {"by-pass-tray", 4}, {"Default", 7}, {"tray-3", 0}, {"", 0}})
    EXPECT_EQ(ClassicBinNumber(slot), number) << slot;
}

TEST(BinNumbers, OtherSlotsAndRepeatsGet256PlusTheirPosition) {
  // A driver's list: Default, Tray1 .. Tray4, Manual, Envelope.
  EXPECT_EQ(NumberBins({"Default", "Tray1", "Tray2", "Tray3", "Tray4", "Manual", "Envelope"}),
            (Numbers{7, 1, 2, 259, 260, 4, 5}));
  // "top" and "main" both want 1: the first has it, the second is its own.
  EXPECT_EQ(NumberBins({"auto", "top", "main", "photo"}), (Numbers{7, 1, 258, 259}));
  EXPECT_TRUE(NumberBins({}).empty());
}

TEST(PaperNumbers, StandardNumbersStayAndTheRestAreUnique) {
  // A4, Letter, a size without a number (0), a second A4 (borderless), a
  // custom size Qt numbers 256.
  EXPECT_EQ(NumberPapers({9, 1, 0, 9, 256}), (Numbers{9, 1, 258, 259, 260}));
}

TEST(NameFields, ShortNamesArePaddedWithNulAndLongOnesKeptWhole) {
  const std::string a4 = NameField("A4", tonnage::print::kPaperNameField);
  ASSERT_EQ(a4.size(), 64u);
  EXPECT_EQ(a4.substr(0, 2), "A4");
  EXPECT_EQ(a4.find_first_not_of('\0', 2), std::string::npos);

  const std::string exact(24, 'B');
  EXPECT_EQ(NameField(exact, tonnage::print::kBinNameField), exact);
  const std::string longer = "Large Capacity Feeder Tray 5";
  EXPECT_EQ(NameField(longer, tonnage::print::kBinNameField), longer);
}

TEST(Capabilities, ListTheQueueInItsOrderAndFindTheFirstOfANumber) {
  QueueInfo queue;
  queue.papers = {{"A4", "A4", 595, 842, {}, 9}, {"Letter", "US Letter", 612, 792, {}, 1}};
  queue.bins = {{"Upper", "Cassette", 1}, {"Tray3", "Tray 3", 259}};
  const tonnage::print::PrinterCapabilities caps = CapabilitiesOf(queue);
  EXPECT_EQ(caps.paperNumbers, (Numbers{9, 1}));
  EXPECT_EQ(caps.paperNames[1], NameField("US Letter", 64));
  EXPECT_EQ(caps.binNumbers, (Numbers{1, 259}));
  EXPECT_EQ(caps.binNames[0], NameField("Cassette", 24));
  ASSERT_NE(FindBin(queue, 259), nullptr);
  EXPECT_EQ(FindBin(queue, 259)->keyword, "Tray3");
  EXPECT_EQ(FindPaper(queue, 5), nullptr);
}

TEST(Ports, CredentialsInADeviceUriAreNotShown) {
  EXPECT_EQ(WithoutCredentials("smb://clerk:secret@office/reports"), "smb://office/reports");
  EXPECT_EQ(WithoutCredentials("ipp://printer.local:631/ipp/print"),
            "ipp://printer.local:631/ipp/print");
  EXPECT_EQ(WithoutCredentials("file:///tmp/out.prn"), "file:///tmp/out.prn");
  // An @ in the path is no user name.
  EXPECT_EQ(WithoutCredentials("socket://10.0.0.5/queue@2"), "socket://10.0.0.5/queue@2");
  EXPECT_EQ(WithoutCredentials("Back office"), "Back office");
}

}  // namespace
}  // namespace platform
