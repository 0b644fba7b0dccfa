// A rule option that counts lines takes 1 or more, one that counts characters or measures a length or percentage
// 0 or more, as a description and the rule dialog take them: every way a script writes a smaller number is
// refused as out of range and keeps what the option held. Options no rule kind reads take any number.
var style = app.documents[0].fittingStyles.add();
var runt = style.runtRules.add();
var lines = style.exactLineCountRules.add();
var holes = style.columnHoleRules.add();
function show(label, f) {
    try {
        print(label, "->", f());
    } catch (e) {
        print(label, "->", e.name, e.code, e.message);
    }
}
function options(rule) {
    return rule.options.toArray().map(function (o) { return o.key + "=" + o.value; }).join(", ");
}
lines.lineCount = 3;
var cases = [
    [lines, "line_count", [-3, 0, 0.5, 1]],
    [runt, "runts_characters", [-1, -0.01, 0, 4]],
    [runt, "runts_line_length", [-5, 0]],
    [holes, "max_distance_to_bottom", [-12, 6]],
    [holes, "min_line_count_in_last_column", [0, 2]],
    [runt, "margin", [-7]],
];
for (var c = 0; c < cases.length; c++) {
    var rule = cases[c][0], key = cases[c][1], values = cases[c][2];
    for (var i = 0; i < values.length; i++) {
        var v = values[i];
        show("options.add('" + key + "', " + v + ")", function () { return rule.options.add(key, v).value; });
    }
}
show("lineCount = -2", function () { lines.lineCount = -2; return lines.lineCount; });
show("lineCount = 0", function () { lines.lineCount = 0; return lines.lineCount; });
show("option.value = -1 on line_count", function () {
    var option = lines.options.toArray().filter(function (o) { return o.key == "line_count"; })[0];
    option.value = -1;
    return option.value;
});
print("runt rule:", options(runt));
print("line-count rule:", options(lines));
print("hole rule:", options(holes));
