/*
 * Writes the par sheet as a spreadsheet whose pay-table returns are live formulas over the symbol
 * counts. WriteParSheetXlsx fills the strips first, then the pay rows that refer to them, then the
 * features, which quote the pay rows' sum; the remaining sheets depend on which figures were
 * supplied. Cell addresses are computed from row and column numbers shared between sheets, so
 * moving a row in one changes the formulas of another. Book owns the workbook and reports on
 * closing whether it could be written. All of it is compiled only when GOLDRIFT_XLSX is defined.
 */
#include "app/ParSheetXlsx.h"

#ifdef GOLDRIFT_XLSX

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace Goldrift::App {

namespace {

using namespace Zorvan;

// A column's letters: 0 is A, 26 is AA.
std::string Column(int c) {
    // Letters have no zero digit, so one is taken off before each division. For 27: c becomes 28,
    // 27 % 26 = 1 gives 'B', then c = 27 / 26 = 1 gives 'A' in front, making "AB".
    std::string s;
    for (++c; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s;
}

// Takes the zero-based numbers the library uses and gives the one-based address formulas use: row
// 1, column 2 is "C2".
std::string Cell(int row, int col, bool absoluteRow = false) {
    return fmt::format("{}{}{}", Column(col), absoluteRow ? "$" : "", row + 1);
}

// Holds the workbook from creation to closing, along with the formats the sheets share. The
// formats belong to the workbook and must not be used once it is closed.
class Book {
public:
    explicit Book(const std::string& file) : book_(workbook_new(file.c_str())) {
        // The formats stay null after a failed start, so the caller has to ask Open() before using
        // anything else.
        if (!book_) return;
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        percent_ = workbook_add_format(book_);
        format_set_num_format(percent_, "0.0000");
        share_ = workbook_add_format(book_);
        format_set_num_format(share_, "0.000E+00");
    }
    ~Book() {
        // Covers leaving the scope without Close(), such as by an exception. An error in writing
        // is lost on this path.
        if (book_) workbook_close(book_);
    }
    // A copy would hold the same pointer and close the workbook a second time.
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    bool Open() const { return book_ != nullptr; }
    lxw_worksheet* Sheet(const char* name) { return workbook_add_worksheet(book_, name); }
    void Name(const std::string& name, const std::string& where) {
        workbook_define_name(book_, name.c_str(), where.c_str());
    }
    lxw_error Close() {
        const lxw_error e = workbook_close(book_);
        // Closing frees the workbook even when it fails, so the pointer is cleared to keep the
        // destructor from closing it again.
        book_ = nullptr;
        return e;
    }

    // Written as a string cell, so a name that begins with an equals sign stays text and does not
    // become a formula.
    static void Text(lxw_worksheet* s, int r, int c, const std::string& v, lxw_format* f = nullptr) {
        worksheet_write_string(s, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), v.c_str(), f);
    }
    static void Number(lxw_worksheet* s, int r, int c, double v, lxw_format* f = nullptr) {
        worksheet_write_number(s, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), v, f);
    }
    // A missing value becomes a dash, which cannot be mistaken for a measured zero.
    static void Maybe(lxw_worksheet* s, int r, int c, const std::optional<double>& v, lxw_format* f = nullptr) {
        if (v)
            Number(s, r, c, *v, f);
        else
            Text(s, r, c, "-");
    }
    // The library does not calculate formulas. The cached result is stored beside the formula for
    // programs that show a file without recalculating, so it has to agree with what the formula
    // yields.
    static void Formula(lxw_worksheet* s, int r, int c, const std::string& formula, double cached,
                        lxw_format* f = nullptr) {
        worksheet_write_formula_num(s, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), formula.c_str(), f,
                                    cached);
    }
    void Header(lxw_worksheet* s, int r, const std::vector<std::string>& titles) {
        for (size_t c = 0; c < titles.size(); ++c) Text(s, r, static_cast<int>(c), titles[c], bold_);
    }

    lxw_format* bold_ = nullptr;
    lxw_format* percent_ = nullptr;
    lxw_format* share_ = nullptr;

private:
    lxw_workbook* book_;
};

// Lists the return by feature. linesFormula is a reference to the sum on the Pays sheet and
// linesCached its value, so both must be worked out before this is called.
void FeatureRows(Book& b, lxw_worksheet* s, const ParSheetInput& in, const std::string& linesFormula,
                 double linesCached) {
    const ExactFigures* e = in.exact;
    const SimResult* sim = in.simulated;
    const MachineFile& m = *in.machine;
    b.Header(s, 0, {"feature", "exact %", "simulated %"});
    int r = 1;
    // The row advances even when a source is missing, which keeps each label beside its own
    // figures; the absent column stays empty.
    auto row = [&](const std::string& label, double exact, double simulated) {
        Book::Text(s, r, 0, label);
        if (e) Book::Number(s, r, 1, exact, b.percent_);
        if (sim) Book::Number(s, r, 2, simulated, b.percent_);
        ++r;
    };
    const FeatureReturn none;
    const FeatureReturn& fe = e ? e->features : none;
    const FeatureReturn& fs = sim ? sim->features : none;
    row("lines", fe.lines, fs.lines);
    row("scatters", fe.scatters, fs.scatters);
    row("fortune wheel", fe.wheel, fs.wheel);
    const bool on[3] = {m.controller.useMiniJacPot, m.controller.useMaxiJacPot, m.controller.useMegaJacPot};
    const char* tiers[3] = {"jackpot mini", "jackpot maxi", "jackpot mega"};
    // Unused jackpots take no row, so the rows after them move up. A formula elsewhere should not
    // count on fixed positions in this sheet.
    for (int i = 0; i < 3; ++i)
        if (on[i]) row(tiers[i], fe.jackPots[i], fs.jackPots[i]);
    row("free spins", fe.freeSpins, fs.freeSpins);
    row("total", fe.total, fs.total);
    if (sim) {
        Book::Text(s, r, 0, "95% half-width");
        Book::Number(s, r++, 2, sim->ci95, b.percent_);
    }
    row("level rewards, coins per paid spin", fe.levelRewardCoins, fs.levelRewardCoins);
    ++r;
    Book::Text(s, r, 0, "pay-table rows, from the Pays sheet (recalculates)");
    Book::Formula(s, r++, 1, linesFormula, linesCached, b.percent_);
    Book::Text(s, r, 0,
               "The exact and simulated figures are those of the machine file at line bet " +
                   std::to_string(e ? e->lineBet : 1) +
                   "; the pay-table rows' sum equals the lines' exact return when no row overlaps another (no "
                   "'any' position, no all-wild window) and no row multiplies the spin.");
}

} // namespace

// Returns an empty string on success and otherwise the reason. Sheets appear in the order in which
// they are added here.
std::string WriteParSheetXlsx(const ParSheetInput& in, const std::string& file) {
    const MachineFile& m = *in.machine;
    Book book(file);
    if (!book.Open()) return "the workbook could not be started";
    const int symbols = static_cast<int>(m.def.slotIcons.size());
    const auto strips = m.ReelsData();
    const int reels = static_cast<int>(strips.size());
    auto symbolName = [&](int id) { return m.def.slotIcons[static_cast<size_t>(id)].iconSprite.name; };

    // Strips: the count of each symbol on each reel; the length sums them.
    lxw_worksheet* st = book.Sheet("Strips");
    std::vector<std::string> head{"symbol"};
    for (int d = 0; d < reels; ++d) head.push_back(fmt::format("reel {}", d + 1));
    book.Header(st, 0, head);
    // Indexed by reel, then symbol. These counts feed both the visible cells and the cached
    // results on the Pays sheet; the range test below keeps a strange id from indexing past the
    // end.
    std::vector<std::vector<int>> counts(static_cast<size_t>(reels), std::vector<int>(static_cast<size_t>(symbols)));
    for (int d = 0; d < reels; ++d)
        if (strips[d].symbOrder)
            for (int id : *strips[d].symbOrder)
                if (id >= 0 && id < symbols) ++counts[d][id];
    // Symbol s goes to zero-based row s + 1, which is spreadsheet row s + 2. The pay formulas rely
    // on exactly this offset.
    for (int s = 0; s < symbols; ++s) {
        Book::Text(st, s + 1, 0, symbolName(s));
        for (int d = 0; d < reels; ++d) Book::Number(st, s + 1, d + 1, counts[d][s]);
    }
    // Directly under the symbols. With 10 symbols, reel 1 gets SUM(B2:B11) in B12, so an edited
    // count changes the length as well.
    const int lengthRow = symbols + 1;
    Book::Text(st, lengthRow, 0, "length", book.bold_);
    for (int d = 0; d < reels; ++d)
        Book::Formula(st, lengthRow, d + 1, fmt::format("SUM({}:{})", Cell(1, d + 1), Cell(symbols, d + 1)),
                      strips[d].Length(), book.bold_);
    Book::Text(st, lengthRow + 2, 0,
               "A count changed here changes the probabilities and returns of the Pays sheet; the order of the "
               "symbols on a strip is the machine file's.");

    // Pays: every row of the full pay table (wild variants included); probability and return
    // are formulas over the strips' counts and the pay.
    lxw_worksheet* ps = book.Sheet("Pays");
    head = {"row"};
    for (int d = 0; d < reels; ++d) head.push_back(fmt::format("reel {}", d + 1));
    // The columns after the reels, in the order of the titles below. With five reels, pay is G,
    // probability K and return L.
    const int payCol = reels + 1, freeCol = reels + 2, multCol = reels + 3, eventCol = reels + 4, probCol = reels + 5,
              returnCol = reels + 6;
    for (const char* t : {"pay", "free spins", "multiplier", "event", "probability", "return %"}) head.push_back(t);
    book.Header(ps, 0, head);
    const auto& table = m.def.payTableFull;
    double sum = 0;
    for (size_t k = 0; k < table.size(); ++k) {
        const PayLine& e = table[k];
        const int r = static_cast<int>(k) + 1;
        Book::Number(ps, r, 0, r);
        std::string formula;
        // Follows the formula in numbers to give its cached value. Reels marked "any" are skipped
        // and so count as a factor of 1 in both.
        double p = 1;
        for (int d = 0; d < reels; ++d) {
            const int id = e.line && d < static_cast<int>(e.line->size()) ? (*e.line)[d] : -1;
            if (id < 0 || id >= symbols) {
                Book::Text(ps, r, d + 1, "any");
                continue;
            }
            Book::Text(ps, r, d + 1, symbolName(id));
            const std::string col = Column(d + 1);
            // Reel d has the same column on both sheets, so one letter serves. Symbol 3 on reel 1
            // of a machine with 10 symbols gives Strips!B5/Strips!B$12.
            formula +=
                fmt::format("{}Strips!{}{}/Strips!{}${}", formula.empty() ? "" : "*", col, id + 2, col, lengthRow + 1);
            // A strip of length 0 gives probability 0 instead of a division by zero.
            p *= strips[d].Length() > 0 ? static_cast<double>(counts[d][id]) / strips[d].Length() : 0.0;
        }
        // A row with "any" on all reels has no factors, and an empty formula would not be valid;
        // its probability is 1.
        if (formula.empty()) formula = "1";
        Book::Number(ps, r, payCol, e.pay);
        Book::Number(ps, r, freeCol, e.freeSpins);
        Book::Number(ps, r, multCol, std::max(e.payMult, 1));
        if (e.LineEvent && !e.LineEvent->Hook().empty()) Book::Text(ps, r, eventCol, EventWords(e.LineEvent->Hook()));
        Book::Formula(ps, r, probCol, formula, p, book.share_);
        // Chances of 2/20, 1/20 and 3/20 multiply to 0.00075; with a pay of 100 that is 0.00075 x
        // 100 x 100 = 7.5 percent.
        const double ret = p * e.pay * 100.0;
        Book::Formula(ps, r, returnCol, fmt::format("{}*{}*100", Cell(r, probCol), Cell(r, payCol)), ret,
                      book.percent_);
        sum += ret;
    }
    const int totalRow = static_cast<int>(table.size()) + 1;
    Book::Text(ps, totalRow, 0, "sum", book.bold_);
    // With 50 rows and five reels this is SUM(L2:L51), placed in L52. An empty table needs the
    // plain 0, since the range would then run over the sum's own cell.
    const std::string sumFormula =
        table.empty() ? "0" : fmt::format("SUM({}:{})", Cell(1, returnCol), Cell(totalRow - 1, returnCol));
    Book::Formula(ps, totalRow, returnCol, sumFormula, sum, book.bold_);
    // Both parts are absolute because a defined name with relative parts would shift with the cell
    // that uses it. The same reference goes to the Features sheet.
    const std::string sumCell = fmt::format("Pays!${}${}", Column(returnCol), totalRow + 1);
    book.Name("PayTableReturn", "=" + sumCell);
    Book::Text(ps, totalRow + 2, 0,
               "return % of a row: its probability on one line x its pay x 100, in percent of the bet (all lines "
               "in play, per coin of line bet)");

    FeatureRows(book, book.Sheet("Features"), in, sumCell, sum);

    if (const ExactFigures* e = in.exact) {
        lxw_worksheet* fs = book.Sheet("Figures");
        book.Header(fs, 0, {"figure", "value", "unit"});
        int r = 1;
        // Appends one figure and moves r on with its last write. The list that follows compares
        // the exact figures with themselves, merely to reuse its labels and units, and reads the
        // "after" side.
        auto fig = [&](const std::string& label, std::optional<double> v, const std::string& unit) {
            Book::Text(fs, r, 0, label);
            Book::Maybe(fs, r, 1, v);
            Book::Text(fs, r++, 2, unit);
        };
        // The figures a comparison lists, but the returns (they are on the Features sheet).
        for (const ComparedFigure& f : CompareFigures(*e, *e))
            if (f.unit != "%" || f.key == "hitFrequency") fig(f.label, f.after, f.unit);
        fig("combinations", static_cast<double>(e->combinations), "");
        fig("line bet", e->lineBet, "coins");
        fig("total bet", e->totalBet, "coins");

        lxw_worksheet* ds = book.Sheet("Distribution");
        book.Header(ds, 0, {"win (total bets)", "from", "to", "spins %", "return %"});
        // The counter is reused for the new sheet. fig holds it by reference, so a call to fig
        // from here on would overwrite rows of the Figures sheet.
        r = 1;
        for (const WinRange& w : e->distribution) {
            Book::Text(ds, r, 0, w.label);
            Book::Number(ds, r, 1, w.from);
            Book::Maybe(ds, r, 2, w.to);
            Book::Number(ds, r, 3, w.spins, book.percent_);
            Book::Number(ds, r++, 4, w.rtp, book.percent_);
        }
    }

    // Adds a sheet only if there are bets to show, so the workbook has no sheet with titles alone.
    auto betSheet = [&](const char* name, const std::vector<BetReturn>* bets) {
        if (!bets || bets->empty()) return;
        lxw_worksheet* bs = book.Sheet(name);
        book.Header(bs, 0,
                    {"lines", "line bet", "total bet", "return %", "lines %", "scatters %", "wheel %", "mini %",
                     "maxi %", "mega %", "free spins %"});
        int r = 1;
        for (const BetReturn& b : *bets) {
            const FeatureReturn& f = b.features;
            Book::Number(bs, r, 0, b.lines);
            Book::Number(bs, r, 1, b.lineBet);
            Book::Number(bs, r, 2, b.totalBet);
            Book::Maybe(bs, r, 3, b.returnTotal, book.percent_);
            // The order must match the titles from the fifth column on. Here the three jackpots
            // are kept apart, where the HTML page sums them.
            const double values[] = {f.lines,       f.scatters,    f.wheel,    f.jackPots[0],
                                     f.jackPots[1], f.jackPots[2], f.freeSpins};
            for (int c = 0; c < 7; ++c) Book::Number(bs, r, 4 + c, values[c], book.percent_);
            ++r;
        }
    };
    betSheet("Bets", in.atEachBet);
    betSheet("Lines", in.atEachLineCount);

    if (in.compared) {
        lxw_worksheet* cs = book.Sheet("Compare");
        book.Header(cs, 0, {"figure", "unit", "old", "new", "difference"});
        int r = 1;
        for (const ComparedFigure& f : *in.compared) {
            Book::Text(cs, r, 0, f.label);
            Book::Text(cs, r, 1, f.unit);
            Book::Maybe(cs, r, 2, f.before);
            Book::Maybe(cs, r, 3, f.after);
            // The difference is a formula only when both sides are numbers, as a dash in either
            // would make it an error. The first figure gets D2-C2, new minus old.
            if (f.before && f.after)
                Book::Formula(cs, r, 4, fmt::format("{}-{}", Cell(r, 3), Cell(r, 2)), *f.Difference());
            else
                Book::Text(cs, r, 4, "-");
            ++r;
        }
        // One row is left blank between the last figure and this note.
        Book::Text(cs, r + 1, 0, "old: " + in.compareWith);
    }

    // Closing is what writes the file, so it is done by hand here to catch a failure such as an
    // unwritable path, which the destructor could not report.
    const lxw_error e = book.Close();
    return e == LXW_NO_ERROR ? std::string() : std::string(lxw_strerror(e));
}

} // namespace Goldrift::App

#endif
