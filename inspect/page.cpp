/*
 * Turns the results of an inspection or a motion run into one HTML page, returned as a string;
 * nothing here writes a file, and pictures are only referred to by name. PageHtml and
 * MotionPageHtml are the two ways in: both start with Head, which opens the body, and both close
 * it themselves after adding their sections. PageHtml first settles the colour of the boxes from
 * the report, then hands the picture to Picture and the facts, row by row, to FactRow. Text that
 * comes from the inspected program goes through Escaped on its way into the markup. No state is
 * kept between calls.
 */
#include "inspect/page.h"

#include <algorithm>

namespace inspect {

// Works for element text and for attribute values in either kind of quote, since both quote
// characters are replaced too. Each input character is looked at once, so the ampersand of an
// entity just written is not escaped again: "R&D" becomes "R&amp;D". Text that is already escaped
// must not be passed in, or it would show its entities. Other bytes pass unchanged, so UTF-8 text
// stays as it is, which fits the charset Head declares.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#x27;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

std::string Escaped(const std::string& text) { return HtmlEscaped(text); }

// The class names here must match those written by the functions below. The picture is positioned
// so that the absolute boxes count from its corner, and border-box keeps a box's border inside its
// rectangle. A browser that does not know "overflow: clip" keeps the "hidden" before it. Order
// matters for the outcome colours: a row that is both unreadable and excused matches two rules of
// equal weight, and the excused one wins because it comes later.
const char kStyle[] = R"(<style>
body { font: 14px sans-serif; margin: 1em 2em; color: #222; }
dl.heading { display: grid; grid-template-columns: max-content auto; gap: 2px 1em; }
dl.heading dt { font-weight: bold; }
dl.heading dd { margin: 0; }
p.summary { font-size: 16px; font-weight: bold; }
.picture { position: relative; overflow: hidden; overflow: clip; border: 1px solid #888; display: inline-block; }
.picture img { display: block; }
.box { position: absolute; box-sizing: border-box; border: 1px solid #1a9e3a; }
.box span { display: none; position: absolute; left: 0; top: 100%; z-index: 2; font: 11px sans-serif; line-height: 13px;
  padding: 0 3px; background: #fff; border: 1px solid #888; color: #1a6e2a; white-space: nowrap; }
.box:hover { z-index: 1; } .box:hover span { display: block; }
.box.outside { border: 0; color: #d42020; font: bold 14px sans-serif; line-height: 14px; text-align: center; }
ol.outside-list, ul.not-drawn { margin: .3em 0; }
.conditions { background: #f4f4f8; border: 1px solid #ccd; padding: .3em 1em; }
section.explained { border: 1px solid #d8a000; background: #fff8e0; padding: .2em 1em; margin: .5em 0; }
section.explained ul { columns: 2; margin: .2em 0; }
p.warning { color: #a01010; font-weight: bold; }
.box.differs { border: 2px solid #d42020; }
.box.differs span { color: #a01010; font-weight: bold; }
.box.differs.expected { border-style: dashed; }
ul.failing { display: flex; flex-wrap: wrap; gap: 0 1.2em; list-style: none; padding-left: 1em; margin: .3em 0; }
.legend span { display: inline-block; padding: 0 .5em; margin-right: 1em; }
.legend .holds { border: 1px solid #1a9e3a; } .legend .differs { border: 2px solid #d42020; }
.legend .expected { border-style: dashed; }
table { border-collapse: collapse; margin-top: 1em; }
th, td { border: 1px solid #ccc; padding: 2px 6px; text-align: left; vertical-align: top; }
tr.control th { background: #e8e8f0; font-size: 15px; }
tr.control small { font-weight: normal; }
td.outcome { font-weight: bold; }
tr.ok td.outcome { color: #1a7e2a; } tr.differs td.outcome, tr.unreadable td.outcome { color: #c01010; }
tr.excused td.outcome { color: #a06000; }
td.seen-new { background: #ffd8d8; font-weight: bold; } td.seen-gone { background: #d8f0d8; }
.shots { display: flex; gap: 1em; flex-wrap: wrap; }
.shots figure { margin: 0; } .shots img { border: 1px solid #888; }
section.difference { border-top: 1px solid #ccc; margin-top: 1em; }
</style>
)";

// Leaves the body element open: the caller appends its sections and must end with the closing
// tags.
std::string Head(const PageHeader& header) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>tamarin-inspect: " +
                      Escaped(header.program) + "</title>\n" + kStyle + "</head>\n<body>\n<h1>tamarin-inspect</h1>\n" +
                      "<dl class=\"heading\">\n";
    // The rows hold pointers into the header, so no string is copied, and they are good only while
    // the header lives. The order here is the order on the page; an empty value is shown as "-" so
    // that its row stays.
    const std::pair<const char*, const std::string*> rows[] = {
        {"Program", &header.program}, {"Architecture", &header.architecture}, {"Platform", &header.platform},
        {"Screen", &header.screen},   {"Closed", &header.closed},             {"Date", &header.date}};
    for (const auto& [name, value] : rows)
        out += "<dt>" + std::string(name) + "</dt><dd>" + Escaped(value->empty() ? "-" : *value) + "</dd>\n";
    out += "</dl>\n";
    if (!header.conditions.empty()) {
        out += "<dl class=\"heading conditions\">\n";
        for (const auto& [name, value] : header.conditions)
            out += "<dt>" + Escaped(name) + "</dt><dd data-condition=\"" + Escaped(name) + "\">" + Escaped(value) + "</dd>\n";
        out += "</dl>\n";
    }
    if (!header.warning.empty()) out += "<p class=\"warning\">warning: " + Escaped(header.warning) + "</p>\n";
    return out + "<p class=\"summary\">" + Escaped(header.summary) + "</p>\n";
}

// Right and bottom are taken as exclusive, so the size is the plain difference: the rectangle 10,
// 20, 110, 45 gives left 10, top 20, width 100 and height 25.
std::string Px(const RECT& r) {
    return "left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) + "px;width:" +
           std::to_string(r.right - r.left) + "px;height:" + std::to_string(r.bottom - r.top) + "px";
}

// place: "expected" where a control is drawn where it must be, "actual" where it is;
// only a control out of place has both, and only there is "expected" dashed.
// Labels show on hover only (and as the box's title), so that none lies over
// another or over the captions the picture shows.
std::string Box(const OverlayBox& box, const RECT& rect, const char* place, const std::string& label) {
    // The place becomes a class only when the control is also somewhere else; data-place carries
    // it in either case. A control in its place with some other failing fact therefore gets a
    // solid red box, not a dashed one.
    const std::string drawn = box.actual ? place : "";
    return "<div class=\"box " + std::string(box.holds ? "holds" : "differs") + " " + drawn + "\" data-control=\"" +
           Escaped(box.control) + "\" data-place=\"" + place + "\" title=\"" + Escaped(label) + "\" style=\"" + Px(rect) +
           "\"><span>" + Escaped(label) + "</span></div>\n";
}

// A box wholly outside the picture is drawn as an arrow at the picture's edge,
// pointing to where it lies, and listed under the picture.
std::optional<std::string> Outside(const OverlayBox& box, const RECT& rect, const char* place, const std::string& label,
                                   int width, int height) {
    // The edges follow the exclusive right and bottom: a box that ends at x 0, or starts at x 400
    // in a picture 400 wide, shows no pixel and counts as outside. A box that is partly visible
    // passes all four tests, gives nullopt and is drawn by Box, cut off at the picture's edge.
    const bool left = rect.right <= 0, right = rect.left >= width, above = rect.bottom <= 0, below = rect.top >= height;
    if (!left && !right && !above && !below) return std::nullopt;
    constexpr int kArrow = 16;
    // The arrow sits on the edge the box lies beyond, and on the other axis stays level with the
    // box, held inside the picture. For a picture of 400x300, a box at 420, 310 gets its arrow at
    // 384, 284, pointing down and right; one wholly to the left with its top at 50 gets it at 0,
    // 50, pointing left.
    const int x = left ? 0 : right ? width - kArrow : std::clamp<int>(rect.left, 0, width - kArrow);
    const int y = above ? 0 : below ? height - kArrow : std::clamp<int>(rect.top, 0, height - kArrow);
    // The last choice needs no test of its own: the early return has ruled out a box that is
    // outside on no side, so what is neither left, right nor above is below.
    const char* arrow = left ? (above ? "&#8598;" : below ? "&#8601;" : "&#8592;")
                        : right ? (above ? "&#8599;" : below ? "&#8600;" : "&#8594;")
                        : above ? "&#8593;" : "&#8595;";
    // The note gives the real rectangle, because the style of the arrow tells only where the arrow
    // is.
    const std::string note = label + ": " + Place(rect) + ", outside the picture (" + std::to_string(width) + "x" +
                             std::to_string(height) + ")";
    return "<div class=\"box outside " + std::string(box.holds ? "holds" : "differs") + "\" data-control=\"" +
           Escaped(box.control) + "\" data-place=\"" + place + "\" title=\"" + Escaped(note) + "\" style=\"" +
           Px(RECT{x, y, x + kArrow, y + kArrow}) + "\">" + arrow + "<span>" + Escaped(note) + "</span></div>\n";
}

// Expects holds to be set on each box already, as PageHtml does. The frame and the image both get
// the picture's size in pixels, so box coordinates apply without scaling.
std::string Picture(const WindowPicture& picture) {
    std::string out = "<h2>The window at rest</h2>\n<p class=\"legend\"><span class=\"holds\">every fact holds</span>"
                      "<span class=\"differs\">a fact differs</span><span class=\"differs expected\">where a control "
                      "must be, when it is elsewhere</span></p>\n<div class=\"picture\" style=\"width:" +
                      std::to_string(picture.width) + "px;height:" + std::to_string(picture.height) + "px\">\n<img src=\"" +
                      Escaped(picture.file) + "\" width=\"" + std::to_string(picture.width) + "\" height=\"" +
                      std::to_string(picture.height) + "\" alt=\"the window as it was inspected\">\n";
    // Filled in the order of the boxes, so the list under the picture keeps that order while the
    // drawing is sorted by area.
    std::vector<std::string> outside;
    // The larger boxes first, so that one inside another lies above it and can be hovered.
    std::vector<std::pair<long long, std::string>> drawn;
    auto draw = [&](const OverlayBox& box, const RECT& rect, const char* place, const std::string& label) {
        if (const std::optional<std::string> arrow = Outside(box, rect, place, label, picture.width, picture.height)) {
            // Area 0 sorts the arrows to the end, so they are painted over the boxes and stay
            // visible.
            drawn.emplace_back(0, *arrow);
            outside.push_back(label + " at " + Place(rect));
        } else {
            // The cast comes before the multiplication, so the product is worked out in 64 bits
            // and a huge rectangle does not overflow.
            drawn.emplace_back(static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top),
                               Box(box, rect, place, label));
        }
    };
    for (const OverlayBox& box : picture.boxes) {
        if (box.actual) {
            // A displaced control gives two boxes, and either can end up as an arrow on its own
            // account.
            draw(box, box.expected, "expected", box.control + " (must be here)");
            draw(box, *box.actual, "actual", box.control + " (is here)");
        } else {
            draw(box, box.expected, "expected", box.control);
        }
    }
    // Later elements are painted above earlier ones: a box of 200x100 (20000) goes out before one
    // of 50x20 (1000) inside it. The sort is stable, so with equal areas the order of drawing
    // stays, and the actual box of a moved control lies over its expected one.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [area, html] : drawn) out += html;
    out += "</div>\n";
    if (!outside.empty()) {
        out += "<p>Outside the picture (an arrow at its edge points to each):</p>\n<ol class=\"outside-list\">\n";
        for (const std::string& line : outside) out += "<li>" + Escaped(line) + "</li>\n";
        out += "</ol>\n";
    }
    if (!picture.notDrawn.empty()) {
        out += "<p>Not drawn:</p>\n<ul class=\"not-drawn\">\n";
        for (const std::string& line : picture.notDrawn) out += "<li>" + Escaped(line) + "</li>\n";
        out += "</ul>\n";
    }
    return out;
}

// Gives a whole table cell, or nothing at all for an unmatched fact; a caller that needs the
// column filled must add the empty cell itself. The baseline's value is added only when there is
// one.
std::string SeenCell(Seen seen, const std::string& before) {
    if (seen == Seen::Unmatched) return "";
    const std::string name = SeenName(seen);
    std::string cls = seen == Seen::New ? "seen-new" : seen == Seen::Gone ? "seen-gone" : "seen-still";
    return "<td class=\"seen " + cls + "\">" + Escaped(name) +
           (before.empty() ? "" : "<br><small>the baseline had " + Escaped(before) + "</small>") + "</td>";
}

// Gives one row of four cells, or five when baselined, which must agree with the header row and
// the column span in PageHtml. The id must be the one the list of failing facts links to.
std::string FactRow(const Report& report, const std::string& control, const FactLine& fact, bool baselined,
                    const std::string& id) {
    // The last cell has two uses: what was read for a fact that differs, the reason for one that
    // could not be read. It stays empty for a fact that is ok.
    std::string cls, outcome, last;
    switch (fact.outcome) {
        case Outcome::Ok: cls = "ok"; outcome = "ok"; break;
        case Outcome::Differs: cls = "differs"; outcome = "differs"; last = fact.got; break;
        case Outcome::Unreadable:
            cls = ExcusedUnreadable(control, fact.fact, fact.why) ? "unreadable excused" : "unreadable";
            outcome = ExcusedUnreadable(control, fact.fact, fact.why) ? "unreadable, excused" : "unreadable";
            last = fact.why;
            break;
    }
    // Filed under a condition: said beside the fact's name, the cells keep their values.
    const std::string explained =
        fact.explainedBy >= 0 ? "<br><small class=\"explained\">explained by " +
                                    Escaped(report.explanations[static_cast<size_t>(fact.explainedBy)].condition) + " (above)</small>"
                              : std::string();
    std::string row = "<tr id=\"" + id + "\" class=\"fact " + cls + "\" data-control=\"" + Escaped(control) + "\" data-fact=\"" +
                      Escaped(fact.fact) + "\"><td>" + Escaped(fact.fact) + explained + "</td><td class=\"outcome\">" + outcome +
                      "</td><td class=\"expected\">" + Escaped(fact.expected) + "</td><td class=\"got\">" + Escaped(last) +
                      "</td>";
    // An unmatched fact still gets an empty cell, since SeenCell returns nothing for it and the
    // row would be a column short.
    if (baselined) row += fact.seen == Seen::Unmatched ? "<td></td>" : SeenCell(fact.seen, fact.before);
    return row + "</tr>\n";
}

}  // namespace

std::string PageHtml(const PageHeader& header, const Report& report, const WindowPicture& shot) {
    const bool baselined = !report.baseline.empty();
    std::string out = Head(header);
    if (baselined) out += "<p class=\"baseline\">" + Escaped(BaselineLine(report)) + ".</p>\n";
    // What one condition explains, once, before the rest.
    for (size_t i = 0; i < report.explanations.size(); ++i) {
        // A condition that explains no fact in this report gets no section.
        const int count = report.Explained(static_cast<int>(i));
        if (!count) continue;
        out += "<section class=\"explained\" data-condition=\"" + Escaped(report.explanations[i].condition) +
               "\">\n<h2>Explained by one condition, " + Escaped(report.explanations[i].condition) + ": " +
               std::to_string(count) + (count == 1 ? " fact" : " facts") + "</h2>\n<p>" +
               Escaped(report.explanations[i].says) + "</p>\n<ul>\n";
        // explainedBy is an index into the explanations, negative when no condition applies, so
        // comparing it with i picks the facts of this section. They also keep their rows in the
        // table below.
        for (const ControlReport& control : report.controls)
            for (const FactLine& fact : control.facts)
                if (fact.explainedBy == static_cast<int>(i)) out += "<li>" + Escaped(control.name + " " + fact.fact) + "</li>\n";
        out += "</ul>\n</section>\n";
    }
    // The boxes are red where a fact of the control fails, as the report counts it.
    WindowPicture picture = shot;
    // Works on a copy, as the caller's picture is const; whatever holds said before is
    // overwritten. One failing fact is enough to turn a box red, and a box whose control has no
    // facts in the report stays green.
    for (OverlayBox& box : picture.boxes) {
        box.holds = true;
        for (const ControlReport& control : report.controls)
            if (control.name == box.control)
                for (const FactLine& fact : control.facts) box.holds = box.holds && !report.Fails(control.name, fact);
    }
    // What fails, each a link to its row.
    std::string failing;
    // Counts each fact, failing or not, because the number is the fact's place in the table. If
    // the first control has 3 facts, the first fact of the second is fact4 in both loops.
    int number = 0;
    for (const ControlReport& control : report.controls)
        for (const FactLine& fact : control.facts) {
            ++number;
            if (report.Fails(control.name, fact))
                failing += "<li><a href=\"#fact" + std::to_string(number) + "\">" + Escaped(control.name + " " + fact.fact) +
                           "</a>" + (fact.seen == Seen::Unmatched ? "" : " (" + std::string(SeenName(fact.seen)) + ")") +
                           "</li>\n";
        }
    if (!failing.empty()) out += "<details open><summary>What fails</summary>\n<ul class=\"failing\">\n" + failing + "</ul>\n</details>\n";
    out += Picture(picture);
    out += "<h2>Facts by control</h2>\n<table class=\"facts\">\n<thead><tr><th>Fact</th><th>Outcome</th><th>Expected</th>"
           "<th>Got, or why unreadable</th>" + std::string(baselined ? "<th>Against the baseline</th>" : "") +
           "</tr></thead>\n";
    // Must equal the number of columns in the header row just written, so that a control's heading
    // spans the whole table.
    const std::string span = baselined ? "5" : "4";
    // Starts again from 0 for the same walk over controls and facts as above. Skipping or
    // reordering facts in only one of the two loops would send the links to the wrong rows.
    number = 0;
    for (const ControlReport& control : report.controls) {
        out += "<tbody>\n<tr class=\"control\" data-control=\"" + Escaped(control.name) + "\"><th colspan=\"" + span +
               "\">" + Escaped(control.name) + (control.note.empty() ? "" : " <small>(" + Escaped(control.note) + ")</small>") +
               "</th></tr>\n";
        for (const FactLine& fact : control.facts)
            out += FactRow(report, control.name, fact, baselined, "fact" + std::to_string(++number));
        out += "</tbody>\n";
    }
    out += "</table>\n";
    if (!report.notRead.empty()) {
        out += "<h2>Not read in this run (the baseline had them)</h2>\n<ul class=\"not-read\">\n";
        // These facts belong to no row of the table, so the value shown is the one from the
        // baseline.
        for (const auto& [control, fact] : report.notRead)
            out += "<li>" + Escaped(control + " " + fact.fact + ": " + fact.before) + "</li>\n";
        out += "</ul>\n";
    }
    return out + "</body>\n</html>\n";
}

// marks may be null, when there is no baseline to compare with; then the baseline line, the mark
// in each heading and the list of what is gone are left out. When given, marks->marks must have an
// entry for each difference of the run, in the same order.
std::string MotionPageHtml(const PageHeader& header, const MotionRun& run, const MotionMarks* marks) {
    std::string out = Head(header);
    if (marks) out += "<p class=\"baseline\">" + Escaped(marks->Line()) + ".</p>\n";
    out += "<h2>Differences</h2>\n";
    if (run.differences.empty()) out += "<p>None.</p>\n";
    // In the order of MotionDifference::pictures; the index wraps after three, so a longer list
    // would repeat the captions.
    static const char* const kCaptions[] = {"on screen", "repainted", "difference"};
    for (size_t i = 0; i < run.differences.size(); ++i) {
        const MotionDifference& d = run.differences[i];
        const RECT& r = d.rect;
        // The pixel count and the rectangle are left out when no pixels were counted; the controls
        // and the events are written in either case.
        out += "<section class=\"difference\" data-step=\"" + std::to_string(d.step) + "\">\n<h3>step " +
               std::to_string(d.step) + ": " + Escaped(d.what) + (marks ? " [" + std::string(SeenName(marks->marks[i])) + "]" : "") +
               "</h3>\n<p>" + (d.pixels > 0 ? std::to_string(d.pixels) + " pixels in " +
                                                  Place(r) + " (window coordinates); "
                                            : std::string()) +
               "under it: " + Escaped(ListOrNone(d.controls)) + "</p>\n<p>events since the last check: " +
               Escaped(Join(d.events, "; ")) + "</p>\n<div class=\"shots\">\n";
        for (size_t k = 0; k < d.pictures.size(); ++k) {
            // The pictures lie beside the page: the name is the last part of the path.
            const std::string& path = d.pictures[k];
            // "shots\step12.png" gives "step12.png". With no separator, find_last_of returns npos,
            // adding 1 wraps to 0, and the whole path is the name.
            const std::string name = path.substr(path.find_last_of("\\/") + 1);
            out += "<figure><img src=\"" + Escaped(name) + "\" alt=\"" + kCaptions[k % 3] + "\"><figcaption>" +
                   kCaptions[k % 3] + "</figcaption></figure>\n";
        }
        out += "</div>\n</section>\n";
    }
    // These come from the baseline, not from this run, so they have no pictures or events here,
    // only the step, what was seen and the controls under it.
    if (marks && !marks->gone.empty()) {
        out += "<h2>Gone since the baseline</h2>\n<ul class=\"gone\">\n";
        for (const Baseline::Motion& m : marks->gone)
            out += "<li>step " + std::to_string(m.step) + ": " + Escaped(m.what) + ", under it " +
                   Escaped(ListOrNone(m.controls)) + "</li>\n";
        out += "</ul>\n";
    }
    return out + "</body>\n</html>\n";
}

}  // namespace inspect
