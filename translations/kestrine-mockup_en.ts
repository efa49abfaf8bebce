<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>km::cli</name>
    <message numerus="yes">
        <source>found: %Ln link(s) of mockups that no longer exist.</source>
        <translation>
            <numerusform>found: %Ln link of mockups that no longer exist.</numerusform>
            <numerusform>found: %Ln links of mockups that no longer exist.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in all: %Ln symlink(s) in music folders, </source>
        <translation>
            <numerusform>in all: %Ln symlink in music folders, </numerusform>
            <numerusform>in all: %Ln symlinks in music folders, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln mockup file(s) in the History folders</source>
        <translation>
            <numerusform>%Ln mockup file in the History folders</numerusform>
            <numerusform>%Ln mockup files in the History folders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in all: removed %Ln symlink(s), </source>
        <translation>
            <numerusform>in all: removed %Ln symlink, </numerusform>
            <numerusform>in all: removed %Ln symlinks, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deleted %Ln mockup file(s).</source>
        <translation>
            <numerusform>deleted %Ln mockup file.</numerusform>
            <numerusform>deleted %Ln mockup files.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
✓ all %Ln history/histories done.</source>
        <translation>
            <numerusform>
✓ all %Ln history done.</numerusform>
            <numerusform>
✓ all %Ln histories done.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>km::jobs</name>
    <message numerus="yes">
        <source>this playlist cannot be made longer than its %Ln track(s): %1 Ask for %Ln track(s) or fewer.</source>
        <translation>
            <numerusform>this playlist cannot be made longer than its %Ln track: %1 Ask for %Ln track or fewer.</numerusform>
            <numerusform>this playlist cannot be made longer than its %Ln tracks: %1 Ask for %Ln tracks or fewer.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>found %Ln track(s) — cycling to fill %1.</source>
        <translation>
            <numerusform>found %Ln track — cycling to fill %1.</numerusform>
            <numerusform>found %Ln tracks — cycling to fill %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>found %Ln track(s).</source>
        <translation>
            <numerusform>found %Ln track.</numerusform>
            <numerusform>found %Ln tracks.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠ %1%2 cannot hold links: its %Ln track(s) linked from %3 instead.</source>
        <translation>
            <numerusform>⚠ %1%2 cannot hold links: its %Ln track is linked from %3 instead.</numerusform>
            <numerusform>⚠ %1%2 cannot hold links: its %Ln tracks are linked from %3 instead.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would create %Ln symlink(s)</source>
        <translation>
            <numerusform>Would create %Ln symlink</numerusform>
            <numerusform>Would create %Ln symlinks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Creating %Ln symlink(s)</source>
        <translation>
            <numerusform>Creating %Ln symlink</numerusform>
            <numerusform>Creating %Ln symlinks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 for %Ln track(s)...</source>
        <translation>
            <numerusform>%1 for %Ln track...</numerusform>
            <numerusform>%1 for %Ln tracks...</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
✓ Done — %1 of %Ln track(s) linked</source>
        <translation>
            <numerusform>
✓ Done — %1 of %Ln track linked</numerusform>
            <numerusform>
✓ Done — %1 of %Ln tracks linked</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
✓ Done — %Ln track(s)</source>
        <translation>
            <numerusform>
✓ Done — %Ln track</numerusform>
            <numerusform>
✓ Done — %Ln tracks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠  %Ln file(s) not found: no link made for it/them.</source>
        <translation>
            <numerusform>⚠  %Ln file not found: no link made for it.</numerusform>
            <numerusform>⚠  %Ln files not found: no link made for them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠  removed the %Ln link(s) this run had made.</source>
        <translation>
            <numerusform>⚠  removed the %Ln link this run had made.</numerusform>
            <numerusform>⚠  removed the %Ln links this run had made.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln name(s) generated</source>
        <translation>
            <numerusform>%Ln name generated</numerusform>
            <numerusform>%Ln names generated</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>km::names</name>
    <message numerus="yes">
        <source>✓ works: %Ln model(s); names will come from %1%2</source>
        <translation>
            <numerusform>✓ works: %Ln model; names will come from %1%2</numerusform>
            <numerusform>✓ works: %Ln models; names will come from %1%2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>km::session</name>
    <message numerus="yes">
        <source>%Ln symlink(s) in music folders</source>
        <translation>
            <numerusform>%Ln symlink in music folders</numerusform>
            <numerusform>%Ln symlinks in music folders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln mockup file(s) in the History folder</source>
        <translation>
            <numerusform>%Ln mockup file in the History folder</numerusform>
            <numerusform>%Ln mockup files in the History folder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✓ removed %Ln symlink(s).</source>
        <translation>
            <numerusform>✓ removed %Ln symlink.</numerusform>
            <numerusform>✓ removed %Ln symlinks.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln link(s) left, listed in the record of %1</source>
        <translation>
            <numerusform>%Ln link was left, listed in the record of %1</numerusform>
            <numerusform>%Ln links were left, listed in the record of %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✓ removed %Ln symlink(s) from music folders.</source>
        <translation>
            <numerusform>✓ removed %Ln symlink from music folders.</numerusform>
            <numerusform>✓ removed %Ln symlinks from music folders.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>km::ui</name>
    <message numerus="yes">
        <source>found: %Ln symlink(s) of mockups that no longer exist (deleted by hand).
remove it/them?</source>
        <translation>
            <numerusform>found: %Ln symlink of mockups that no longer exist (deleted by hand).
remove it?</numerusform>
            <numerusform>found: %Ln symlinks of mockups that no longer exist (deleted by hand).
remove them?</numerusform>
        </translation>
    </message>
</context>
</TS>
