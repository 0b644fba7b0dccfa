// Methods take their parameters in declared order or as one object of named parameters; more parameters than
// declared, or a name the method does not declare, are refused. equals tells whether two script objects stand
// for the same thing, objects made anew for each request included.
var doc = app.documents[0];
var styles = doc.fittingStyles;
function show(label, f) {
    try {
        print(label, "->", f());
    } catch (e) {
        print(label, "->", e.name, e.code === undefined ? "" : e.code, e.message);
    }
}
var runts = styles[styles.length - 1];
show("duplicate('Copy A')", function () { return runts.duplicate("Copy A").name; });
show("duplicate({name: 'Copy B'})", function () { return runts.duplicate({name: "Copy B"}).name; });
show("duplicate('Copy C', 1)", function () { return runts.duplicate("Copy C", 1).name; });
show("duplicate({nmae: 'Copy D'})", function () { return runts.duplicate({nmae: "Copy D"}).name; });
show("duplicate({name: function () {}})", function () { return runts.duplicate({name: function () {}}).name; });
show("duplicate('Copy A') again", function () { return runts.duplicate("Copy A").name; });
show("styles", function () { return styles.toArray().map(function (s) { return s.name; }).slice(-4).join(" | "); });
show("remove(1)", function () { return styles[styles.length - 1].remove(1); });
var story = doc.stories[0];
show("findViolations()", function () { return story.findViolations(); });
show("findViolations(story)", function () { return story.findViolations(story); });
show("findViolations(runts)", function () { return story.findViolations(runts).length; });
show("findViolations({style: runts})", function () { return story.findViolations({style: runts}).length; });

// equals
var rule = runts.rules[0];
show("style equals itself", function () { return runts.equals(runts); });
show("style equals the same style read again", function () {
    return runts.equals(styles.toArray().filter(function (s) { return s.name === "Runts"; })[0]);
});
show("style equals another style", function () { return runts.equals(styles[0]); });
show("style equals a rule", function () { return runts.equals(rule); });
show("style equals a number", function () { return runts.equals(1); });
show("rule equals its style's first rule", function () { return rule.equals(runts.rules[0]); });
show("paragraph equals itself read again", function () { return story.paragraphs[0].equals(story.paragraphs[0]); });
show("paragraph equals the next", function () { return story.paragraphs[0].equals(story.paragraphs[1]); });
show("option equals itself read again", function () { return rule.options[0].equals(rule.options[0]); });
show("option equals a copy's", function () {
    return rule.options[0].equals(styles.toArray().filter(function (s) { return s.name === "Copy A"; })[0].rules[0].options[0]);
});
show("story equals itself read again", function () { return story.equals(doc.stories[0]); });
