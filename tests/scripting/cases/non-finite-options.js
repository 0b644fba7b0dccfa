// A rule option is never a number that is not finite: every way a script writes one refuses NaN and both
// infinities as out of range, and keeps what the option held. The document saved afterwards opens again.
var style = app.documents[0].fittingStyles.add();
var runt = style.runtRules.add();
var lines = style.exactLineCountRules.add();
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
var values = [NaN, Infinity, -Infinity, 7];
for (var i = 0; i < values.length; i++) {
    var v = values[i];
    show("options.add('runts_characters', " + v + ")", function () { return runt.options.add("runts_characters", v).value; });
    show("options.add({key: 'margin', value: " + v + "})", function () { return runt.options.add({key: "margin", value: v}).value; });
    show("option.value = " + v + " on line_count", function () {
        lines.lineCount = 3;
        lines.options[0].value = v;
        return lines.options[0].value;
    });
    show("lineCount = " + v, function () { lines.lineCount = v; return lines.lineCount; });
}
print("runt rule:", options(runt));
print("line-count rule:", options(lines));
// Refused as the last write too, so the saved document holds no such number.
show("options.add('left_over', NaN)", function () { return runt.options.add("left_over", NaN).value; });
print("runt rule at the end:", options(runt));
