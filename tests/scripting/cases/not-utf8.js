// A script file that is not UTF-8 text is refused before it runs, with its name.
// café written in Latin-1
print("not printed");
