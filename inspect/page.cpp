#include "inspect/page.h"

namespace inspect {

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

const char kStyle[] = R"(<style>
body { font: 14px sans-serif; margin: 1em 2em; color: #222; }
dl.heading { display: grid; grid-template-columns: max-content auto; gap: 2px 1em; }
dl.heading dt { font-weight: bold; }
dl.heading dd { margin: 0; }
p.summary { font-size: 16px; font-weight: bold; }
.picture { position: relative; overflow: hidden; border: 1px solid #888; display: inline-block; }
.picture img { display: block; }
.box { position: absolute; box-sizing: border-box; border: 1px solid #1a9e3a; }
.box span { position: absolute; left: 0; top: 0; font: 9px sans-serif; line-height: 10px; padding: 0 2px;
  background: rgba(255, 255, 255, .8); color: #1a6e2a; white-space: nowrap; }
.box.differs { border: 2px solid #d42020; }
.box.differs span { color: #a01010; font-weight: bold; }
.box.differs.expected { border-style: dashed; }
.box.actual span { top: auto; bottom: -11px; }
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

std::string Head(const PageHeader& header) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>tamarin-inspect: " +
                      Escaped(header.program) + "</title>\n" + kStyle + "</head>\n<body>\n<h1>tamarin-inspect</h1>\n" +
                      "<dl class=\"heading\">\n";
    const std::pair<const char*, const std::string*> rows[] = {
        {"Program", &header.program}, {"Architecture", &header.architecture}, {"Platform", &header.platform},
        {"Screen", &header.screen},   {"Closed", &header.closed},             {"Date", &header.date}};
    for (const auto& [name, value] : rows)
        out += "<dt>" + std::string(name) + "</dt><dd>" + Escaped(value->empty() ? "-" : *value) + "</dd>\n";
    return out + "</dl>\n<p class=\"summary\">" + Escaped(header.summary) + "</p>\n";
}

std::string Px(const RECT& r) {
    return "left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) + "px;width:" +
           std::to_string(r.right - r.left) + "px;height:" + std::to_string(r.bottom - r.top) + "px";
}

// place: "expected" where a control is drawn where it must be, "actual" where it is;
// only a control out of place has both, and only there is "expected" dashed.
std::string Box(const OverlayBox& box, const RECT& rect, const char* place, const std::string& label) {
    const std::string drawn = box.actual ? place : "";
    return "<div class=\"box " + std::string(box.holds ? "holds" : "differs") + " " + drawn + "\" data-control=\"" +
           Escaped(box.control) + "\" data-place=\"" + place + "\" style=\"" + Px(rect) + "\"><span>" + Escaped(label) +
           "</span></div>\n";
}

std::string Picture(const WindowPicture& picture) {
    std::string out = "<h2>The window at rest</h2>\n<p class=\"legend\"><span class=\"holds\">every fact holds</span>"
                      "<span class=\"differs\">a fact differs</span><span class=\"differs expected\">where a control "
                      "must be, when it is elsewhere</span></p>\n<div class=\"picture\" style=\"width:" +
                      std::to_string(picture.width) + "px;height:" + std::to_string(picture.height) + "px\">\n<img src=\"" +
                      Escaped(picture.file) + "\" width=\"" + std::to_string(picture.width) + "\" height=\"" +
                      std::to_string(picture.height) + "\" alt=\"the window as it was inspected\">\n";
    for (const OverlayBox& box : picture.boxes) {
        if (box.actual) {
            out += Box(box, box.expected, "expected", box.control + " (must be here)");
            out += Box(box, *box.actual, "actual", box.control + " (is here)");
        } else {
            out += Box(box, box.expected, "expected", box.control);
        }
    }
    out += "</div>\n";
    if (!picture.notDrawn.empty()) {
        out += "<p>Not drawn:</p>\n<ul class=\"not-drawn\">\n";
        for (const std::string& line : picture.notDrawn) out += "<li>" + Escaped(line) + "</li>\n";
        out += "</ul>\n";
    }
    return out;
}

std::string SeenCell(Seen seen, const std::string& before) {
    if (seen == Seen::Unmatched) return "";
    const std::string name = SeenName(seen);
    std::string cls = seen == Seen::New ? "seen-new" : seen == Seen::Gone ? "seen-gone" : "seen-still";
    return "<td class=\"seen " + cls + "\">" + Escaped(name) +
           (before.empty() ? "" : "<br><small>the baseline had " + Escaped(before) + "</small>") + "</td>";
}

bool Failing(const std::string& control, const FactLine& fact) {
    return fact.outcome == Outcome::Differs ||
           (fact.outcome == Outcome::Unreadable && !ExcusedUnreadable(control, fact.fact, fact.why));
}

std::string FactRow(const std::string& control, const FactLine& fact, bool baselined, const std::string& id) {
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
    std::string row = "<tr id=\"" + id + "\" class=\"fact " + cls + "\" data-control=\"" + Escaped(control) + "\" data-fact=\"" +
                      Escaped(fact.fact) + "\"><td>" + Escaped(fact.fact) + "</td><td class=\"outcome\">" + outcome +
                      "</td><td class=\"expected\">" + Escaped(fact.expected) + "</td><td class=\"got\">" + Escaped(last) +
                      "</td>";
    if (baselined) row += fact.seen == Seen::Unmatched ? "<td></td>" : SeenCell(fact.seen, fact.before);
    return row + "</tr>\n";
}

}  // namespace

std::string PageHtml(const PageHeader& header, const Report& report, const WindowPicture& picture) {
    const bool baselined = !report.baseline.empty();
    std::string out = Head(header);
    if (baselined)
        out += "<p class=\"baseline\">Against the baseline " + Escaped(report.baseline) + ": " +
               std::to_string(report.Count(Seen::New)) + " new, " + std::to_string(report.Count(Seen::Still)) +
               " still there, " + std::to_string(report.Count(Seen::Gone)) + " gone.</p>\n";
    // What fails, each a link to its row.
    std::string failing;
    int number = 0;
    for (const ControlReport& control : report.controls)
        for (const FactLine& fact : control.facts) {
            ++number;
            if (Failing(control.name, fact))
                failing += "<li><a href=\"#fact" + std::to_string(number) + "\">" + Escaped(control.name + " " + fact.fact) +
                           "</a>" + (fact.seen == Seen::Unmatched ? "" : " (" + std::string(SeenName(fact.seen)) + ")") +
                           "</li>\n";
        }
    if (!failing.empty()) out += "<details open><summary>What fails</summary>\n<ul class=\"failing\">\n" + failing + "</ul>\n</details>\n";
    out += Picture(picture);
    out += "<h2>Facts by control</h2>\n<table class=\"facts\">\n<thead><tr><th>Fact</th><th>Outcome</th><th>Expected</th>"
           "<th>Got, or why unreadable</th>" + std::string(baselined ? "<th>Against the baseline</th>" : "") +
           "</tr></thead>\n";
    const std::string span = baselined ? "5" : "4";
    number = 0;
    for (const ControlReport& control : report.controls) {
        out += "<tbody>\n<tr class=\"control\" data-control=\"" + Escaped(control.name) + "\"><th colspan=\"" + span +
               "\">" + Escaped(control.name) + (control.note.empty() ? "" : " <small>(" + Escaped(control.note) + ")</small>") +
               "</th></tr>\n";
        for (const FactLine& fact : control.facts) out += FactRow(control.name, fact, baselined, "fact" + std::to_string(++number));
        out += "</tbody>\n";
    }
    out += "</table>\n";
    if (!report.gone.empty()) {
        out += "<h2>Gone since the baseline (no longer read)</h2>\n<ul class=\"gone\">\n";
        for (const auto& [control, fact] : report.gone)
            out += "<li>" + Escaped(control + " " + fact.fact + ": " + fact.before) + "</li>\n";
        out += "</ul>\n";
    }
    return out + "</body>\n</html>\n";
}

std::string MotionPageHtml(const PageHeader& header, const MotionRun& run, const MotionMarks* marks) {
    std::string out = Head(header);
    if (marks)
        out += "<p class=\"baseline\">Against the baseline: " + std::to_string(marks->Count(Seen::New)) + " new, " +
               std::to_string(marks->Count(Seen::Still)) + " still there, " + std::to_string(marks->Count(Seen::Gone)) +
               " gone.</p>\n";
    out += "<h2>Differences</h2>\n";
    if (run.differences.empty()) out += "<p>None.</p>\n";
    static const char* const kCaptions[] = {"on screen", "repainted", "difference"};
    for (size_t i = 0; i < run.differences.size(); ++i) {
        const MotionDifference& d = run.differences[i];
        const RECT& r = d.rect;
        out += "<section class=\"difference\" data-step=\"" + std::to_string(d.step) + "\">\n<h3>step " +
               std::to_string(d.step) + ": " + Escaped(d.what) + (marks ? " [" + std::string(SeenName(marks->marks[i])) + "]" : "") +
               "</h3>\n<p>" + (d.pixels > 0 ? std::to_string(d.pixels) + " pixels in " +
                                                  Place(r.left, r.top, r.right - r.left, r.bottom - r.top) + " (window coordinates); "
                                            : std::string()) +
               "under it: " + Escaped(ListOrNone(d.controls)) + "</p>\n<p>events since the last check: " +
               Escaped(Join(d.events, "; ")) + "</p>\n<div class=\"shots\">\n";
        for (size_t k = 0; k < d.pictures.size(); ++k) {
            // The pictures lie beside the page: the name is the last part of the path.
            const std::string& path = d.pictures[k];
            const std::string name = path.substr(path.find_last_of("\\/") + 1);
            out += "<figure><img src=\"" + Escaped(name) + "\" alt=\"" + kCaptions[k % 3] + "\"><figcaption>" +
                   kCaptions[k % 3] + "</figcaption></figure>\n";
        }
        out += "</div>\n</section>\n";
    }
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
