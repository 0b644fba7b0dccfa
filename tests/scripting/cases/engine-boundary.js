// Arguments whose getters, valueOf or proxy traps throw: the script's own error reaches its catch each time,
// nothing changes, and the same call with plain values works.
var doc = app.documents[0];
var styles = doc.fittingStyles;
var style = styles[styles.length - 1];
var rule = style.rules[0];
var count = styles.length;
function attempt(label, f) {
    var caught = 0, message = "";
    for (var i = 0; i < 100; i++) {
        try {
            f(i);
        } catch (e) {
            caught++;
            message = e.message;
        }
    }
    print(label, "caught", caught, "times:", message);
}
attempt("duplicate with a throwing name getter", function (i) {
    style.duplicate({get name() { throw new Error("boom " + i); }});
});
attempt("attributes with a throwing item getter", function (i) {
    var list = ["tracking", "wordSpacing"];
    Object.defineProperty(list, 1, {get: function () { throw new Error("boom " + i); }});
    rule.attributes = list;
});
attempt("item with a throwing valueOf", function (i) {
    styles.item({valueOf: function () { throw new Error("boom " + i); }});
});
attempt("a method with a throwing proxy", function (i) {
    style.duplicate(new Proxy({}, {ownKeys: function () { throw new Error("boom " + i); }}));
});
attempt("a list nested in a throwing proxy", function (i) {
    rule.attributes = [new Proxy([], {get: function () { throw new Error("boom " + i); }})];
});
print({toString: function () { throw new Error("boom"); }}, "<- print shows a throwing toString's error");
print("styles unchanged:", styles.length === count, "attributes:", rule.attributes.join(","));
print("duplicate with a name getter:", style.duplicate({get name() { return "Got"; }}).name);
print("item with valueOf:", styles.item({valueOf: function () { return 0; }}).equals(styles[0]));
var list = ["wordSpacing"];
Object.defineProperty(list, 1, {get: function () { return "tracking"; }});
rule.attributes = list;
print("attributes from a getter:", rule.attributes.join(","));
