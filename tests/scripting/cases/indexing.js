// Collections are indexed like arrays by whole numbers from 0; any other number, however it is written, is the
// index error, and a key that is no number is not an element.
var styles = app.documents[0].fittingStyles;
function show(label, f) {
    try {
        var v = f();
        print(label, "->", v === undefined ? "undefined" : v && v.objectType ? v.objectType + " " + v.name : v);
    } catch (e) {
        print(label, "->", e.name, e.code, e.message);
    }
}
var last = styles.length - 1;
show("[0]", function () { return styles[0]; });
show("['0']", function () { return styles["0"]; });
show("item(0)", function () { return styles.item(0); });
show("item('0')", function () { return styles.item("0"); });
show("[last].equals(item(last))", function () { return styles[last].equals(styles.item(last)); });
show("[length]", function () { return styles[styles.length]; });
show("[-1]", function () { return styles[-1]; });
show("[1.5]", function () { return styles[1.5]; });
show("['1.5']", function () { return styles["1.5"]; });
show("item(1.5)", function () { return styles.item(1.5); });
show("['99999999999']", function () { return styles["99999999999"]; });
show("item(1e12)", function () { return styles.item(1e12); });
show("[NaN]", function () { return styles[NaN]; });
show("item()", function () { return styles.item(); });
show("item(null)", function () { return styles.item(null); });
show("item(true)", function () { return styles.item(true); });
show("item(false)", function () { return styles.item(false); });
show("item([])", function () { return styles.item([]); });
show("item('x')", function () { return styles.item("x"); });
show("item(new Number(1))", function () { return styles.item(new Number(1)); });
show("['01']", function () { return styles["01"]; });
show("['length']", function () { return styles["length"] === styles.length; });
show("toArray().length", function () { return styles.toArray().length === styles.length; });
show("[0] = 1", function () { styles[0] = 1; });
show("rules of [0]", function () { return styles[0].rules.length > 0; });
