// A rule option takes what a description takes for it: a number of lines a whole number from 1, a number of
// characters, a percentage or a distance a number from 0 to 100000, a switch true or false, a name a string.
// Every way a script writes an option refuses anything else, out of range or of the wrong kind, on a fresh rule
// as on one that holds the option already, and keeps what the option held. Options no kind reads take any value,
// whatever they held.
var style = app.documents[0].fittingStyles.add();
var runt = style.runtRules.add();
var lines = style.exactLineCountRules.add();
var holes = style.columnHoleRules.add();
var widows = style.paragraphWidowOrphanRules.add();
function show(label, f) {
    try {
        print(label, "->", f());
    } catch (e) {
        print(label, "->", e.name, e.code, e.message);
    }
}
function options(rule) {
    return rule.options.toArray().map(function (o) { return o.key + "=" + JSON.stringify(o.value); }).join(", ");
}
var cases = [
    [lines, "line_count", [2.5, "3", -3, 0, 1e10, 2, 2147483648, 0.5, 1]],
    [runt, "runts_characters", ["-1", true, -1, -0.01, -1e-300, 100000.5, 0, 4]],
    [runt, "runts_line_length", [-5, 1000000, 0]],
    [runt, "runts_based_on_characters", [1, "yes", false]],
    [holes, "max_distance_to_bottom", [-12, 100001, 6]],
    [holes, "min_line_count_in_last_column", [0, 1.5, 2]],
    [widows, "widow_orphan_para_level", [3, "2"]],
    [runt, "margin", [-7, "any"]],
];
for (var c = 0; c < cases.length; c++) {
    var rule = cases[c][0], key = cases[c][1], values = cases[c][2];
    for (var i = 0; i < values.length; i++) {
        var v = values[i];
        show("options.add('" + key + "', " + JSON.stringify(v) + ")", function () {
            return JSON.stringify(rule.options.add(key, v).value);
        });
    }
}
show("lineCount = -2", function () { lines.lineCount = -2; return lines.lineCount; });
show("lineCount = 0", function () { lines.lineCount = 0; return lines.lineCount; });
show("lineCount = 2147483648", function () { lines.lineCount = 2147483648; return lines.lineCount; });
show("lineCount = \"3\"", function () { lines.lineCount = "3"; return lines.lineCount; });
show("option.value = -1 on line_count", function () {
    var option = lines.options.toArray().filter(function (o) { return o.key == "line_count"; })[0];
    option.value = -1;
    return option.value;
});
print("runt rule:", options(runt));
print("line-count rule:", options(lines));
print("hole rule:", options(holes));
print("widow rule:", options(widows));
