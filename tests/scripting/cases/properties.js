// Properties read and write through the plug-ins; a value out of range changes nothing; a property that is not
// declared reads as undefined and cannot be written.
var doc = app.documents[0];
var style = doc.fittingStyles.add();
function show(label, f) {
    try {
        print(label, "->", f());
    } catch (e) {
        print(label, "->", e.name, e.code, e.message);
    }
}
show("name", function () { return style.name; });
show("name = 'Tight'", function () { style.name = "Tight"; return style.name; });
show("maximumWordSpacing = 1000", function () { style.maximumWordSpacing = 1000; return style.maximumWordSpacing; });
show("maximumWordSpacing = 1000.5", function () { style.maximumWordSpacing = 1000.5; });
show("maximumWordSpacing", function () { return style.maximumWordSpacing; });
show("maximumWordSpacing = NaN", function () { style.maximumWordSpacing = NaN; });
show("maximumWordSpacing = '7'", function () { style.maximumWordSpacing = "7"; });
show("maximumWordSpacing = [7]", function () { style.maximumWordSpacing = [7]; });
show("stepsFontSize = 0", function () { style.stepsFontSize = 0; });
show("stepsSpaceBetween = 0", function () { style.stepsSpaceBetween = 0; return style.stepsSpaceBetween; });
show("incrementFontSize = 1", function () { style.incrementFontSize = 1; });
show("noSuchProperty", function () { return style.noSuchProperty; });
show("noSuchProperty = 1", function () { style.noSuchProperty = 1; });
show("objectType", function () { return style.objectType; });
show("String(style)", function () { return String(style); });
var prefs = doc.fittingPreferences;
show("currentStyle is the new style", function () { return prefs.currentStyle.equals(style); });
show("minimumRiverLength = 0", function () { prefs.minimumRiverLength = 0; return prefs.minimumRiverLength; });
show("remove", function () { style.remove(); return style.isValid; });
show("name of a removed style", function () { return style.name; });
