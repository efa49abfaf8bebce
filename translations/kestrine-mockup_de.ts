<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>km</name>
    <message>
        <source>%1 could not be written (%2).</source>
        <translation>%1 ließ sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>%1 is a link to another file, which this tool does not write through; it was left as it is. Remove the link, then try again.</source>
        <translation>%1 ist ein Link auf eine andere Datei, durch den dieses Tool nicht schreibt; er blieb, wie er ist. Entferne den Link und versuch es noch einmal.</translation>
    </message>
    <message>
        <source>no place for it</source>
        <translation>kein Platz dafür</translation>
    </message>
    <message>
        <source>it could not take its place</source>
        <translation>sie konnte nicht an ihren Platz</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>die Platte ist voll</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>das Kontingent auf der Platte ist aufgebraucht</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>die Platte ist schreibgeschützt</translation>
    </message>
    <message>
        <source>no permission to write there</source>
        <translation>keine Berechtigung, dort zu schreiben</translation>
    </message>
    <message>
        <source>the name is too long for the disk</source>
        <translation>der Name ist zu lang für die Platte</translation>
    </message>
    <message>
        <source>%1 is not UTF-8 text: it may be damaged, or not the kind of file expected here.</source>
        <translation>%1 ist kein UTF-8-Text: vielleicht beschädigt oder nicht die Art Datei, die hier erwartet wird.</translation>
    </message>
    <message>
        <source>%1 was not found at %2.</source>
        <translation>%1 wurde unter %2 nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>%1 is not an ordinary file (it may be a pipe or a device), so it cannot be read.</source>
        <translation>%1 ist keine gewöhnliche Datei (vielleicht eine Pipe oder ein Gerät) und lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>%1 is %2, more than the %3 this tool reads.</source>
        <translation>%1 hat %2, mehr als die %3, die dieses Tool liest.</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2).</source>
        <translation>%1 ließ sich nicht öffnen (%2).</translation>
    </message>
    <message>
        <source>no permission to read it</source>
        <translation>keine Berechtigung zum Lesen</translation>
    </message>
    <message>
        <source>%1 could not be read (%2).</source>
        <translation>%1 ließ sich nicht lesen (%2).</translation>
    </message>
    <message>
        <source>%1 is more than the %2 this tool reads.</source>
        <translation>%1 ist größer als die %2, die dieses Tool liest.</translation>
    </message>
</context>
<context>
    <name>km::cli</name>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>missing the history playlist HISTORY.nml</source>
        <translation>es fehlt die History-Playlist HISTORY.nml</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>unerwartetes Argument %1</translation>
    </message>
    <message>
        <source>%1 is not a history playlist (.nml)</source>
        <translation>%1 ist keine History-Playlist (.nml)</translation>
    </message>
    <message>
        <source>--seed wants a whole number, not %1</source>
        <translation>--seed braucht eine ganze Zahl, nicht %1</translation>
    </message>
    <message>
        <source>%1 wants a file</source>
        <translation>%1 braucht eine Datei</translation>
    </message>
    <message>
        <source>--tracks wants a whole number from 1 to %1, not %2</source>
        <translation>--tracks braucht eine ganze Zahl von 1 bis %1, nicht %2</translation>
    </message>
    <message>
        <source>--method wants one of %1, not %2</source>
        <translation>--method braucht eins von %1, nicht %2</translation>
    </message>
    <message>
        <source>--method txt_custom needs --list FILE</source>
        <translation>--method txt_custom braucht --list DATEI</translation>
    </message>
    <message>
        <source>--list goes with --method txt_custom, not %1</source>
        <translation>--list gehört zu --method txt_custom, nicht zu %1</translation>
    </message>
    <message>
        <source>--model wants a model id</source>
        <translation>--model braucht eine Modell-ID</translation>
    </message>
    <message>
        <source>--model goes with --method %1, not %2</source>
        <translation>--model gehört zu --method %1, nicht zu %2</translation>
    </message>
    <message>
        <source>%1 wants whole minutes, not %2</source>
        <translation>%1 braucht ganze Minuten, nicht %2</translation>
    </message>
    <message>
        <source>--date wants a calendar date as YYYY-MM-DD, not %1</source>
        <translation>--date braucht ein Datum als JJJJ-MM-TT, nicht %1</translation>
    </message>
    <message>
        <source>config wants set or unset, not %1</source>
        <translation>config braucht set oder unset, nicht %1</translation>
    </message>
    <message>
        <source>config %1 wants a setting&apos;s name: %2</source>
        <translation>config %1 braucht den Namen einer Einstellung: %2</translation>
    </message>
    <message>
        <source>no setting is called %1; the settings are %2</source>
        <translation>keine Einstellung heißt %1; die Einstellungen sind %2</translation>
    </message>
    <message>
        <source>a key is read from standard input, never from the command line: kestrine-mockup config set %1</source>
        <translation>ein Schlüssel wird von der Standardeingabe gelesen, nie von der Befehlszeile: kestrine-mockup config set %1</translation>
    </message>
    <message>
        <source>check wants one of %1, not %2</source>
        <translation>check braucht eins von %1, nicht %2</translation>
    </message>
    <message>
        <source>--lost takes no playlist: unexpected argument %1</source>
        <translation>--lost nimmt keine Playlist: unerwartetes Argument %1</translation>
    </message>
    <message>
        <source>--lost and --all do not go together</source>
        <translation>--lost und --all gehen nicht zusammen</translation>
    </message>
    <message>
        <source>missing the history playlist HISTORY.nml (or a mockup, or a History folder)</source>
        <translation>es fehlt die History-Playlist HISTORY.nml (oder ein Mockup oder ein History-Ordner)</translation>
    </message>
    <message>
        <source>%1: %2 (see &apos;%3 --help&apos;)</source>
        <translation>%1: %2 (siehe &apos;%3 --help&apos;)</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>kestrine-mockup: standard output could not be written (%1)</source>
        <translation>kestrine-mockup: die Standardausgabe ließ sich nicht schreiben (%1)</translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation>Zeigt diese Hilfe.</translation>
    </message>
    <message>
        <source>Shows the version.</source>
        <translation>Zeigt die Version.</translation>
    </message>
    <message>
        <source>Prints only the result (the mockup&apos;s path, the names, the paths found), and warnings and errors on standard error.</source>
        <translation>Gibt nur das Ergebnis aus (den Pfad des Mockups, die Namen, die gefundenen Pfade), Warnungen und Fehler auf der Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>Number of tracks in the mockup, 1 to %1 (default 35); the playlist is cut, or its tracks repeated.</source>
        <translation>Anzahl der Tracks im Mockup, 1 bis %1 (Standard 35); die Playlist wird gekürzt oder ihre Tracks wiederholt.</translation>
    </message>
    <message>
        <source>How fake names are made: %1. Default: the first AI service with an API key, else auto.</source>
        <translation>Wie die Fake-Namen entstehen: %1. Standard: der erste KI-Dienst mit API-Schlüssel, sonst auto.</translation>
    </message>
    <message>
        <source>The model of the AI method, above its setting (claude_model, gemini_model or openai_model).</source>
        <translation>Das Modell der KI-Methode, vor ihrer Einstellung (claude_model, gemini_model oder openai_model).</translation>
    </message>
    <message>
        <source>The list file of txt_custom, one name per line; alone it chooses txt_custom.</source>
        <translation>Die Listendatei für txt_custom, ein Name pro Zeile; allein gegeben wählt sie txt_custom.</translation>
    </message>
    <message>
        <source>Use these names, one per line (a preview&apos;s output, edited or not); - reads standard input. The method is then not asked.</source>
        <translation>Diese Namen nehmen, einer pro Zeile (die Ausgabe einer Vorschau, bearbeitet oder nicht); - liest die Standardeingabe. Die Methode wird dann nicht gefragt.</translation>
    </message>
    <message>
        <source>Chaos booster: mix artists and titles across the tracks.</source>
        <translation>Chaos-Booster: Artists und Titel über die Tracks hinweg mischen.</translation>
    </message>
    <message>
        <source>Chaos booster: scramble the words within each name.</source>
        <translation>Chaos-Booster: die Wörter in jedem Namen durcheinanderwürfeln.</translation>
    </message>
    <message>
        <source>The date in the mockup&apos;s name (default: the date in the playlist&apos;s name).</source>
        <translation>Das Datum im Namen des Mockups (Standard: das Datum im Namen der Playlist).</translation>
    </message>
    <message>
        <source>Move every start time by MIN minutes, earlier when negative.</source>
        <translation>Jede Startzeit um MIN Minuten verschieben, negativ heißt früher.</translation>
    </message>
    <message>
        <source>Move the last start time by MIN more minutes.</source>
        <translation>Die letzte Startzeit um weitere MIN Minuten verschieben.</translation>
    </message>
    <message>
        <source>When the AI method fails, end with its reason (status 1, nothing written) instead of taking names from auto.</source>
        <translation>Wenn die KI-Methode scheitert, mit ihrem Grund enden (Status 1, nichts geschrieben), statt Namen von auto zu nehmen.</translation>
    </message>
    <message>
        <source>Put every link in one folder of the tool&apos;s on this computer&apos;s drive (~/Music/kestrine-mockup links/MOCKUP), not beside its audio, so that the mockup shows no folder of your music. Tracks of a drive that cannot hold links (exFAT, FAT32, many shares) go there in any case.</source>
        <translation>Jeden Link in einen Ordner des Tools auf dem Laufwerk dieses Computers legen (~/Music/kestrine-mockup links/MOCKUP) statt neben sein Audio, damit das Mockup keinen Ordner deiner Musik zeigt. Tracks auf Laufwerken ohne Links (exFAT, FAT32, viele Freigaben) landen ohnehin dort.</translation>
    </message>
    <message>
        <source>Start the chance of the methods that run here (not the AI services&apos;) from N, so that the same N gives the same names again.</source>
        <translation>Den Zufall der Methoden, die hier laufen (nicht den der KI-Dienste), bei N starten, damit dasselbe N wieder dieselben Namen ergibt.</translation>
    </message>
    <message>
        <source>Say what would be made (the mockup&apos;s path, each link with its name and the file it leads to, names taken and renumbered, missing files) and change nothing.</source>
        <translation>Sagen, was entstünde (der Pfad des Mockups, jeder Link mit seinem Namen und der Datei, zu der er führt, belegte und neu nummerierte Namen, fehlende Dateien), und nichts ändern.</translation>
    </message>
    <message>
        <source>Remove what was found; without it nothing is removed.</source>
        <translation>Entfernen, was gefunden wurde; ohne diese Option wird nichts entfernt.</translation>
    </message>
    <message>
        <source>Every mockup in the playlist&apos;s folder, not only those made from this playlist.</source>
        <translation>Jedes Mockup im Ordner der Playlist, nicht nur die aus dieser Playlist.</translation>
    </message>
    <message>
        <source>The links of mockups that no longer exist (deleted by hand), as the tool&apos;s ledger lists them; takes no playlist.</source>
        <translation>Die Links von Mockups, die es nicht mehr gibt (von Hand gelöscht), wie das Verzeichnis des Tools sie führt; nimmt keine Playlist.</translation>
    </message>
    <message>
        <source>Write a mockup beside the playlist and a link with each fake name beside the real audio file.</source>
        <translation>Ein Mockup neben die Playlist schreiben und neben jede echte Audiodatei einen Link mit dem Fake-Namen.</translation>
    </message>
    <message>
        <source>Print the fake names a mockup would get, one per line.</source>
        <translation>Die Fake-Namen ausgeben, die ein Mockup bekäme, einen pro Zeile.</translation>
    </message>
    <message>
        <source>Prints the fake names that generate would use, one per line, and the log on standard error. Writes nothing.</source>
        <translation>Gibt die Fake-Namen aus, die generate nehmen würde, einen pro Zeile, und das Protokoll auf der Standardfehlerausgabe. Schreibt nichts.</translation>
    </message>
    <message>
        <source>Show, and with --yes remove, the playlist&apos;s mockups and their links.</source>
        <translation>Die Mockups der Playlist und ihre Links zeigen und mit --yes entfernen.</translation>
    </message>
    <message>
        <source>Check that a mockup is safe to share: no real name, every entry whole.</source>
        <translation>Prüfen, ob ein Mockup sicher weitergegeben werden kann: kein echter Name, jeder Eintrag vollständig.</translation>
    </message>
    <message>
        <source>Reads a mockup as any reader of the file would and checks it against the history beside it that it was made from: well-formed XML, each entry with one collection entry, no real title, artist, album or file name of the set in it (only the folders of its paths stay real), times in order, and each link leading to its own audio. Prints “✓ safe to share” or what is wrong; exits with 0 when it is safe.</source>
        <translation>Liest ein Mockup wie jedes andere Programm und prüft es gegen die History daneben, aus der es entstand: wohlgeformtes XML, jeder Eintrag mit einem Collection-Eintrag, kein echter Titel, Artist, Album oder Dateiname des Sets darin (nur die Ordner seiner Pfade bleiben echt), Zeiten in der richtigen Reihenfolge und jeder Link führt zu seinem eigenen Audio. Gibt „✓ sicher weiterzugeben“ aus oder was nicht stimmt; endet mit 0, wenn es sicher ist.</translation>
    </message>
    <message>
        <source>Show the settings, or set or unset one; a key is read from standard input.</source>
        <translation>Die Einstellungen zeigen oder eine setzen oder entfernen; ein Schlüssel wird von der Standardeingabe gelesen.</translation>
    </message>
    <message>
        <source>Without arguments, shows the settings file&apos;s path and each setting (keys only as set or not, and where from). `config set NAME VALUE` stores a model or the address; `config set KEY_NAME` reads a key from standard input, never from the command line, and shows nothing of it; `config unset NAME` removes one. The settings are %1.</source>
        <translation>Ohne Argumente zeigt es den Pfad der Einstellungsdatei und jede Einstellung (Schlüssel nur als gesetzt oder nicht, und woher). `config set NAME WERT` speichert ein Modell oder die Adresse; `config set KEY_NAME` liest einen Schlüssel von der Standardeingabe, nie von der Befehlszeile, und zeigt nichts davon; `config unset NAME` entfernt eine Einstellung. Die Einstellungen sind %1.</translation>
    </message>
    <message>
        <source>Ask an AI service (%1; all when none is named) whether names can come from it.</source>
        <translation>Einen KI-Dienst fragen (%1; alle, wenn keiner genannt ist), ob Namen von ihm kommen können.</translation>
    </message>
    <message>
        <source>Asks an AI service for its list of models with its key, and says in one line whether names can come from it and from which model. SERVICE is one of %1; all of them when none is named. Exits with 0 when every service asked works.</source>
        <translation>Fragt einen KI-Dienst mit seinem Schlüssel nach seiner Modellliste und sagt in einer Zeile, ob Namen von ihm kommen können und von welchem Modell. DIENST ist einer von %1; alle, wenn keiner genannt ist. Endet mit 0, wenn jeder gefragte Dienst funktioniert.</translation>
    </message>
    <message>
        <source>Show this help, or the options of a command.</source>
        <translation>Diese Hilfe zeigen oder die Optionen eines Befehls.</translation>
    </message>
    <message>
        <source>Shows the help of the program, or of the command named.</source>
        <translation>Zeigt die Hilfe des Programms oder des genannten Befehls.</translation>
    </message>
    <message>
        <source>The API key of %1 (method %2), above config.json.</source>
        <translation>Der API-Schlüssel von %1 (Methode %2), vor config.json.</translation>
    </message>
    <message>
        <source>The model of method %1, above config.json&apos;s %2.</source>
        <translation>Das Modell der Methode %1, vor %2 in config.json.</translation>
    </message>
    <message>
        <source>The address of the openai method&apos;s server, ending in /v1 (default %1).</source>
        <translation>Die Adresse des Servers der Methode openai, endet auf /v1 (Standard %1).</translation>
    </message>
    <message>
        <source>The folder the drives are mounted in (default %1).</source>
        <translation>Der Ordner, in dem die Laufwerke eingehängt sind (Standard %1).</translation>
    </message>
    <message>
        <source>The settings are in its kestrine-mockup/config.json (default ~/.config).</source>
        <translation>Die Einstellungen liegen in dessen kestrine-mockup/config.json (Standard ~/.config).</translation>
    </message>
    <message>
        <source>When set and not empty, no colours.</source>
        <translation>Wenn gesetzt und nicht leer: keine Farben.</translation>
    </message>
    <message>
        <source>The job failed, a file is missing, or the output could not be written; the reason is on standard error.</source>
        <translation>Der Auftrag ist gescheitert, eine Datei fehlt oder die Ausgabe ließ sich nicht schreiben; der Grund steht auf der Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>A mistake on the command line, or no display for the window.</source>
        <translation>Ein Fehler in der Befehlszeile oder kein Bildschirm für das Fenster.</translation>
    </message>
    <message>
        <source>Ended by signal N once its job had cleaned up (130 for Ctrl+C).</source>
        <translation>Durch Signal N beendet, nachdem der Auftrag aufgeräumt hatte (130 bei Strg+C).</translation>
    </message>
    <message>
        <source>no such history playlist: </source>
        <translation>keine solche History-Playlist: </translation>
    </message>
    <message>
        <source>standard input cannot be read.</source>
        <translation>die Standardeingabe lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>standard input holds more than %1 MB.</source>
        <translation>die Standardeingabe enthält mehr als %1 MB.</translation>
    </message>
    <message>
        <source>new       </source>
        <translation>neu       </translation>
    </message>
    <message>
        <source>renumbered</source>
        <translation>neu nummer</translation>
    </message>
    <message>
        <source>taken over</source>
        <translation>übernommen</translation>
    </message>
    <message>
        <source>missing   </source>
        <translation>fehlt     </translation>
    </message>
    <message>
        <source>
What a run would make:</source>
        <translation>
Was ein Lauf anlegen würde:</translation>
    </message>
    <message>
        <source>--model goes with an AI method, and no API key is set: add --method %1</source>
        <translation>--model gehört zu einer KI-Methode, und kein API-Schlüssel ist gesetzt: gib --method %1 an</translation>
    </message>
    <message>
        <source>no AI service&apos;s API key is set: names come from auto (the swap rules); --method chooses another.</source>
        <translation>kein API-Schlüssel eines KI-Dienstes gesetzt: die Namen kommen von auto (den Tauschregeln); --method wählt eine andere Methode.</translation>
    </message>
    <message>
        <source>--names gave no names</source>
        <translation>--names lieferte keine Namen</translation>
    </message>
    <message>
        <source>edit them if you like, then give them to generate with --names</source>
        <translation>bearbeite sie nach Belieben und gib sie dann generate mit --names</translation>
    </message>
    <message>
        <source>no such history playlist, mockup or folder: </source>
        <translation>keine solche History-Playlist, kein solches Mockup und kein solcher Ordner: </translation>
    </message>
    <message>
        <source>no lost links: every link the tool made belongs to a mockup that is there.</source>
        <translation>keine verlorenen Links: jeder Link des Tools gehört zu einem vorhandenen Mockup.</translation>
    </message>
    <message numerus="yes">
        <source>found: %Ln link(s) of mockups that no longer exist.</source>
        <translation>
            <numerusform>gefunden: %Ln Link von Mockups, die es nicht mehr gibt.</numerusform>
            <numerusform>gefunden: %Ln Links von Mockups, die es nicht mehr gibt.</numerusform>
        </translation>
    </message>
    <message>
        <source>nothing removed: add --yes to remove them.</source>
        <translation>nichts entfernt: mit --yes werden sie entfernt.</translation>
    </message>
    <message>
        <source>nothing to clean up.</source>
        <translation>nichts aufzuräumen.</translation>
    </message>
    <message>
        <source>sets: </source>
        <translation>Sets: </translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>aus %1</translation>
    </message>
    <message>
        <source>in the file</source>
        <translation>in der Datei</translation>
    </message>
    <message>
        <source>set (%1 characters, %2)</source>
        <translation>gesetzt (%1 Zeichen, %2)</translation>
    </message>
    <message>
        <source>(from %1)</source>
        <translation>(aus %1)</translation>
    </message>
    <message>
        <source>nothing to store for %1: give a value (a key on standard input), or use config unset.</source>
        <translation>nichts zu speichern für %1: gib einen Wert an (einen Schlüssel über die Standardeingabe) oder nimm config unset.</translation>
    </message>
    <message>
        <source>✓ %1 stored in %2</source>
        <translation>✓ %1 gespeichert in %2</translation>
    </message>
    <message>
        <source>✓ %1 removed from %2</source>
        <translation>✓ %1 entfernt aus %2</translation>
    </message>
    <message>
        <source>
Options:
</source>
        <translation>
Optionen:
</translation>
    </message>
    <message>
        <source>Usage: %1 [COMMAND HISTORY.nml [options]]
Mockup copies of Traktor history playlists with invented track names.
With no command, opens the window.

Commands:
</source>
        <translation>Aufruf: %1 [BEFEHL HISTORY.nml [Optionen]]
Mockup-Kopien von Traktor-History-Playlists mit erfundenen Tracknamen.
Ohne Befehl öffnet sich das Fenster.

Befehle:
</translation>
    </message>
    <message>
        <source>
Environment:
</source>
        <translation>
Umgebung:
</translation>
    </message>
    <message>
        <source>
Exit status:
</source>
        <translation>
Exit-Status:
</translation>
    </message>
    <message>
        <source>
&apos;%1 help COMMAND&apos; shows the options of a command.
</source>
        <translation>
&apos;%1 help BEFEHL&apos; zeigt die Optionen eines Befehls.
</translation>
    </message>
    <message>
        <source>Usage: %1 %2 %3 [options]
</source>
        <translation>Aufruf: %1 %2 %3 [Optionen]
</translation>
    </message>
    <message>
        <source>stopping… (Ctrl+C again quits at once)</source>
        <translation>stoppe … (noch einmal Strg+C beendet sofort)</translation>
    </message>
    <message>
        <source>made %1 of %2 links</source>
        <translation>%1 von %2 Links angelegt</translation>
    </message>
    <message>
        <source>removed %1 of %2 links</source>
        <translation>%1 von %2 Links entfernt</translation>
    </message>
    <message>
        <source>swap rules (auto)</source>
        <translation>Tauschregeln (auto)</translation>
    </message>
    <message>
        <source>a remix of this tracklist (shuffle_mix)</source>
        <translation>einen Remix dieser Trackliste (shuffle_mix)</translation>
    </message>
    <message>
        <source>word scramble (word_scramble)</source>
        <translation>Wortwürfeln (word_scramble)</translation>
    </message>
    <message>
        <source>the shipped list (txt_default)</source>
        <translation>die mitgelieferte Liste (txt_default)</translation>
    </message>
    <message>
        <source>your list file (txt_custom)</source>
        <translation>deine Listendatei (txt_custom)</translation>
    </message>
    <message>
        <source>your own names (--names)</source>
        <translation>deine eigenen Namen (--names)</translation>
    </message>
    <message>
        <source>names by %1, since %2.</source>
        <translation>Namen von %1, da %2.</translation>
    </message>
    <message>
        <source>names by %1.</source>
        <translation>Namen von %1.</translation>
    </message>
    <message>
        <source>✗ %1 is not safe to share:</source>
        <translation>✗ %1 ist nicht sicher weiterzugeben:</translation>
    </message>
    <message>
        <source>✓ safe to share: %1 — %2</source>
        <translation>✓ sicher weiterzugeben: %1 — %2</translation>
    </message>
    <message>
        <source>Success.</source>
        <translation>Erfolg.</translation>
    </message>
    <message>
        <source>settings: </source>
        <translation>Einstellungen: </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>die Standardeingabe</translation>
    </message>
    <message>
        <source>%1 goes with one history, and %2 were given</source>
        <translation>%1 gilt für eine History, angegeben wurden %2</translation>
    </message>
    <message>
        <source>--all cleans up the whole folder of one playlist, and %1 were given</source>
        <translation>--all räumt den ganzen Ordner einer Playlist auf, angegeben wurden %1</translation>
    </message>
    <message>
        <source>Print the result as one JSON object on standard output, and the log on standard error; with several histories, one object per history, one per line.</source>
        <translation>Gibt das Ergebnis als ein JSON-Objekt auf der Standardausgabe aus und das Protokoll auf der Standardfehlerausgabe; bei mehreren Histories ein Objekt je History, eines pro Zeile.</translation>
    </message>
    <message>
        <source>Writes a mockup of a history playlist beside it, with a sidecar of its fake names and a record of its links, and beside each real audio file a link with the track&apos;s fake name. Prints the log; the last line is the mockup&apos;s path alone. Several histories (history_2024y05m*.nml) are made one after the other with the same options, each with the date in its own name: each gets its log and its result line (the mockup&apos;s path, or ✗ and why), one failing does not stop the others, and the exit status is the worst of them; --names and --date go with one history only. Ctrl+C stops after the history under way and lists those not made.</source>
        <translation>Schreibt neben eine History-Playlist ein Mockup, dazu eine Datei mit seinen Fake-Namen und eine Liste seiner Links, und neben jede echte Audiodatei einen Link mit dem Fake-Namen des Tracks. Gibt das Protokoll aus; die letzte Zeile ist allein der Pfad des Mockups. Mehrere Histories (history_2024y05m*.nml) werden nacheinander mit denselben Optionen erzeugt, jede mit dem Datum aus ihrem eigenen Namen: Jede bekommt ihr Protokoll und ihre Ergebniszeile (den Pfad des Mockups oder ✗ und warum), ein Fehlschlag hält die anderen nicht auf, und der Exit-Status ist der schlechteste von allen; --names und --date gelten nur für eine History. Strg+C stoppt nach der laufenden History und nennt die nicht erzeugten.</translation>
    </message>
    <message>
        <source>Shows the mockups made from the playlist (mockup_*.nml, with its .fakenames.txt and .links.tsv), by their names, and the links each recorded when it made them, never links of your own; the playlist itself may be gone. A mockup names that mockup alone, a History folder every mockup in it, and --all every mockup beside the playlist. --lost, without a playlist, finds the links of mockups deleted by hand. Removes them only with --yes; never the files the links lead to. A link on a drive that is not connected stays listed, and a later cleanup removes it. Several playlists are cleaned up after one by one, each with its result, then the totals; the exit status is the worst of them.</source>
        <translation>Zeigt die aus der Playlist erzeugten Mockups (mockup_*.nml, mit ihrer .fakenames.txt und .links.tsv) an ihren Namen, und die Links, die jedes beim Erzeugen festgehalten hat, nie eigene Links; die Playlist selbst darf fehlen. Ein Mockup meint nur dieses Mockup, ein History-Ordner jedes Mockup darin und --all jedes Mockup neben der Playlist. --lost findet ohne Playlist die Links von Mockups, die von Hand gelöscht wurden. Entfernt sie nur mit --yes; nie die Dateien, zu denen die Links führen. Ein Link auf einem nicht angeschlossenen Laufwerk bleibt aufgelistet, und ein späteres Aufräumen entfernt ihn. Mehrere Playlists werden nacheinander aufgeräumt, jede mit ihrem Ergebnis, dann die Summen; der Exit-Status ist der schlechteste von allen.</translation>
    </message>
    <message>
        <source>✗ no mockup of %1.</source>
        <translation>✗ kein Mockup von %1.</translation>
    </message>
    <message>
        <source>⚠  the links made so far were left: kestrine-mockup cleanup %1 --yes removes them.</source>
        <translation>⚠  die bisher angelegten Links sind geblieben: kestrine-mockup cleanup %1 --yes entfernt sie.</translation>
    </message>
    <message>
        <source>✗ no mockup of %1: %2</source>
        <translation>✗ kein Mockup von %1: %2</translation>
    </message>
    <message>
        <source>✗ no mockup of %1</source>
        <translation>✗ kein Mockup von %1</translation>
    </message>
    <message numerus="yes">
        <source>in all: %Ln symlink(s) in music folders, </source>
        <translation>
            <numerusform>insgesamt: %Ln Symlink in Musikordnern, </numerusform>
            <numerusform>insgesamt: %Ln Symlinks in Musikordnern, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln mockup file(s) in the History folders</source>
        <translation>
            <numerusform>%Ln Mockup-Datei in den History-Ordnern</numerusform>
            <numerusform>%Ln Mockup-Dateien in den History-Ordnern</numerusform>
        </translation>
    </message>
    <message>
        <source>; nothing removed: add --yes to remove them.</source>
        <translation>; nichts entfernt: mit --yes werden sie entfernt.</translation>
    </message>
    <message numerus="yes">
        <source>in all: removed %Ln symlink(s), </source>
        <translation>
            <numerusform>insgesamt: %Ln Symlink entfernt, </numerusform>
            <numerusform>insgesamt: %Ln Symlinks entfernt, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>deleted %Ln mockup file(s).</source>
        <translation>
            <numerusform>%Ln Mockup-Datei gelöscht.</numerusform>
            <numerusform>%Ln Mockup-Dateien gelöscht.</numerusform>
        </translation>
    </message>
    <message>
        <source>stopping after this one… (Ctrl+C again quits at once)</source>
        <translation>stoppe nach dieser … (noch einmal Strg+C beendet sofort)</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message numerus="yes">
        <source>
✓ all %Ln history/histories done.</source>
        <translation>
            <numerusform>
✓ die %Ln History ist fertig.</numerusform>
            <numerusform>
✓ alle %Ln Histories sind fertig.</numerusform>
        </translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>not started: %1</source>
        <translation>nicht begonnen: %1</translation>
    </message>
    <message>
        <source>⚠  stopped: %1 done; %2.</source>
        <translation>⚠  gestoppt: %1 fertig; %2.</translation>
    </message>
    <message>
        <source>⚠  %1 done; %2.</source>
        <translation>⚠  %1 fertig; %2.</translation>
    </message>
    <message>
        <source>stopped: %1; kestrine-mockup cleanup %2 --yes removes them.</source>
        <translation>gestoppt: %1; kestrine-mockup cleanup %2 --yes entfernt das Übrige.</translation>
    </message>
    <message>
        <source>
%1  (%2 of %3)</source>
        <translation>
%1  (%2 von %3)</translation>
    </message>
</context>
<context>
    <name>km::jobs</name>
    <message>
        <source>%1 and its record were kept, so that a later cleanup can finish the job.</source>
        <translation>%1 und sein Verzeichnis bleiben, damit ein späteres Aufräumen die Arbeit beenden kann.</translation>
    </message>
    <message>
        <source>%1 was kept, so that a later cleanup can finish the job.</source>
        <translation>%1 bleibt, damit ein späteres Aufräumen die Arbeit beenden kann.</translation>
    </message>
    <message>
        <source>line %1 of the record of %2 is no link of the tool&apos;s, and was left alone</source>
        <translation>Zeile %1 im Verzeichnis von %2 ist kein Link des Tools und blieb unberührt</translation>
    </message>
    <message>
        <source>%1 was made again meanwhile and was left as it is now.</source>
        <translation>%1 wurde inzwischen neu angelegt und bleibt, wie er jetzt ist.</translation>
    </message>
    <message>
        <source>the link %1 in %2 could not be removed (%3).</source>
        <translation>der Link %1 in %2 ließ sich nicht entfernen (%3).</translation>
    </message>
    <message>
        <source>⚠  the earlier mockup&apos;s link %1 stays listed in this mockup&apos;s record, and a later run or cleanup removes it: %2.</source>
        <translation>⚠  der Link %1 des früheren Mockups bleibt im Verzeichnis dieses Mockups, ein späterer Lauf oder ein Aufräumen entfernt ihn: %2.</translation>
    </message>
    <message>
        <source>it could not be removed</source>
        <translation>er ließ sich nicht entfernen</translation>
    </message>
    <message>
        <source>⚠  line %1 of an earlier record is no link of the tool&apos;s: it was left alone, and stays in the record.</source>
        <translation>⚠  Zeile %1 eines früheren Verzeichnisses ist kein Link des Tools: sie blieb unberührt und bleibt im Verzeichnis.</translation>
    </message>
    <message>
        <source>⚠  could not delete </source>
        <translation>⚠  ließ sich nicht löschen: </translation>
    </message>
    <message>
        <source>the History folder %1 cannot be written (%2).</source>
        <translation>in den History-Ordner %1 lässt sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>the History folder %1 cannot be locked (%2).</source>
        <translation>der History-Ordner %1 lässt sich nicht sperren (%2).</translation>
    </message>
    <message>
        <source>name %1 of %2, “%3”, is not a name: write a name there, or delete the line.</source>
        <translation>Name %1 von %2, „%3“, ist kein Name: schreib dort einen Namen hin oder lösch die Zeile.</translation>
    </message>
    <message>
        <source>no tracks found in NML file.</source>
        <translation>keine Tracks in der NML-Datei gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>this playlist cannot be made longer than its %Ln track(s): %1 Ask for %Ln track(s) or fewer.</source>
        <translation>
            <numerusform>diese Playlist lässt sich nicht über ihren %Ln Track hinaus verlängern: %1 Wähle %Ln Track oder weniger.</numerusform>
            <numerusform>diese Playlist lässt sich nicht über ihre %Ln Tracks hinaus verlängern: %1 Wähle %Ln Tracks oder weniger.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>found %Ln track(s) — cycling to fill %1.</source>
        <translation>
            <numerusform>%Ln Track gefunden — wird wiederholt bis %1.</numerusform>
            <numerusform>%Ln Tracks gefunden — werden wiederholt bis %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>found %Ln track(s).</source>
        <translation>
            <numerusform>%Ln Track gefunden.</numerusform>
            <numerusform>%Ln Tracks gefunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>⚠ %1 of %2 tracks sit in folders named after their artist or album; the mockup&apos;s file paths show those folders.</source>
        <translation>⚠ %1 von %2 Tracks liegen in Ordnern mit dem Namen ihres Artists oder Albums; die Dateipfade des Mockups zeigen diese Ordner.</translation>
    </message>
    <message>
        <source>using edited names from preview.</source>
        <translation>nehme die bearbeiteten Namen aus der Vorschau.</translation>
    </message>
    <message>
        <source>the folder %1 for links could not be made (%2).</source>
        <translation>der Ordner %1 für Links ließ sich nicht anlegen (%2).</translation>
    </message>
    <message>
        <source>%1 is not a folder (a link or a file stands there), so no links were put in it: move it away and generate again.</source>
        <translation>%1 ist kein Ordner (dort steht ein Link oder eine Datei), also kamen keine Links hinein: räum ihn weg und erzeuge noch einmal.</translation>
    </message>
    <message>
        <source>the folder %1 could not be made.</source>
        <translation>der Ordner %1 ließ sich nicht anlegen.</translation>
    </message>
    <message>
        <source>Kestrine is not installed on this Mac (looked in /Applications and ~/Applications): open the mockup in the player you use.</source>
        <translation>Kestrine ist auf diesem Mac nicht installiert (gesucht in /Applications und ~/Applications): öffne das Mockup in deinem Player.</translation>
    </message>
    <message>
        <source>Kestrine could not be started: the launcher “open” did not start.</source>
        <translation>Kestrine ließ sich nicht starten: der Starter „open“ lief nicht an.</translation>
    </message>
    <message>
        <source>Kestrine runs on macOS only: on this computer, open the mockup in the player you use.</source>
        <translation>Kestrine läuft nur unter macOS: öffne das Mockup auf diesem Computer in deinem Player.</translation>
    </message>
    <message>
        <source>Error: not enough memory for this playlist.</source>
        <translation>Fehler: nicht genug Speicher für diese Playlist.</translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Error: something unexpected went wrong.</source>
        <translation>Fehler: etwas Unerwartetes ist schiefgegangen.</translation>
    </message>
    <message>
        <source>%1 is a mockup made by kestrine-mockup, not a history: give the history it was made from.</source>
        <translation>%1 ist ein Mockup von kestrine-mockup, keine History: gib die History an, aus der es entstand.</translation>
    </message>
    <message>
        <source>the number of tracks must be 1 to %1, not %2.</source>
        <translation>die Zahl der Tracks muss 1 bis %1 sein, nicht %2.</translation>
    </message>
    <message>
        <source>the folder %1 for the list of the tool&apos;s links cannot be made.</source>
        <translation>der Ordner %1 für die Liste der Links des Tools lässt sich nicht anlegen.</translation>
    </message>
    <message>
        <source>the list of the tool&apos;s links in %1 cannot be written (%2).</source>
        <translation>die Liste der Links des Tools in %1 lässt sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>the list of the tool&apos;s links %1 cannot be written (%2).</source>
        <translation>die Liste der Links des Tools %1 lässt sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>line %1 is damaged</source>
        <translation>Zeile %1 ist beschädigt</translation>
    </message>
    <message>
        <source>the record of links %1 cannot be read (%2).</source>
        <translation>das Link-Verzeichnis %1 lässt sich nicht lesen (%2).</translation>
    </message>
    <message>
        <source>the record of links %1 is damaged (%2).</source>
        <translation>das Link-Verzeichnis %1 ist beschädigt (%2).</translation>
    </message>
    <message>
        <source>%1 could not be written (%2).</source>
        <translation>%1 ließ sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>%1 entries, each whole, no real name, times in order</source>
        <translation>%1 Einträge, alle vollständig, kein echter Name, Zeiten in Ordnung</translation>
    </message>
    <message>
        <source>, %1 of %2 linked to their audio</source>
        <translation>, %1 von %2 mit ihrem Audio verlinkt</translation>
    </message>
    <message>
        <source>✓ safe to share: %1</source>
        <translation>✓ sicher weiterzugeben: %1</translation>
    </message>
    <message>
        <source>it shows the real name %1 (an entry of its collection)</source>
        <translation>es zeigt den echten Namen %1 (ein Eintrag seiner Collection)</translation>
    </message>
    <message>
        <source>it shows the real album %1</source>
        <translation>es zeigt das echte Album %1</translation>
    </message>
    <message>
        <source>it shows the real name %1 (%2 of %3)</source>
        <translation>es zeigt den echten Namen %1 (%2 von %3)</translation>
    </message>
    <message>
        <source>it is not well-formed XML (%1)</source>
        <translation>es ist kein wohlgeformtes XML (%1)</translation>
    </message>
    <message>
        <source>entry %1 has no collection entry</source>
        <translation>Eintrag %1 hat keinen Collection-Eintrag</translation>
    </message>
    <message>
        <source>entry %1 has %2 collection entries</source>
        <translation>Eintrag %1 hat %2 Collection-Einträge</translation>
    </message>
    <message>
        <source>its collection says %1 entries and holds %2</source>
        <translation>seine Collection nennt %1 Einträge und enthält %2</translation>
    </message>
    <message>
        <source>its playlist says %1 entries and holds %2</source>
        <translation>seine Playlist nennt %1 Einträge und enthält %2</translation>
    </message>
    <message>
        <source>entry %1 starts before the one above it</source>
        <translation>Eintrag %1 startet vor dem darüber</translation>
    </message>
    <message>
        <source>entry %1 leads nowhere: its link %2 is not there</source>
        <translation>Eintrag %1 führt ins Leere: sein Link %2 fehlt</translation>
    </message>
    <message>
        <source>entry %1’s link %2 leads to another file than its track&apos;s</source>
        <translation>der Link %2 von Eintrag %1 führt zu einer anderen Datei als der seines Tracks</translation>
    </message>
    <message>
        <source>the history %1 was made from is not beside it, so it cannot be checked.</source>
        <translation>die History, aus der %1 entstand, liegt nicht daneben, also lässt es sich nicht prüfen.</translation>
    </message>
    <message>
        <source>its folder %1 is not on a drive under %2</source>
        <translation>sein Ordner %1 liegt auf keinem Laufwerk unter %2</translation>
    </message>
    <message>
        <source>%1 is no file name</source>
        <translation>%1 ist kein Dateiname</translation>
    </message>
    <message>
        <source>it does not lead to an audio file on a drive under %1</source>
        <translation>er führt zu keiner Audiodatei auf einem Laufwerk unter %1</translation>
    </message>
    <message>
        <source>it does not lead to an audio file in its own folder</source>
        <translation>er führt zu keiner Audiodatei in seinem eigenen Ordner</translation>
    </message>
    <message>
        <source>the line for %1 was left alone: %2</source>
        <translation>die Zeile für %1 blieb unberührt: %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be reached (%2)</source>
        <translation>der Ordner %1 ist nicht erreichbar (%2)</translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <source>the drive “%1” is not connected</source>
        <translation>das Laufwerk „%1“ ist nicht angeschlossen</translation>
    </message>
    <message>
        <source>it is missing</source>
        <translation>er fehlt</translation>
    </message>
    <message>
        <source> (the folder of the drives is %1 unless %2 names another)</source>
        <translation> (der Ordner der Laufwerke ist %1, wenn %2 keinen anderen nennt)</translation>
    </message>
    <message>
        <source> (the folder of the drives, from %1)</source>
        <translation> (der Ordner der Laufwerke, aus %1)</translation>
    </message>
    <message>
        <source>the audio file was not found under %1%2: is the drive connected?</source>
        <translation>die Audiodatei wurde unter %1%2 nicht gefunden: ist das Laufwerk angeschlossen?</translation>
    </message>
    <message>
        <source>none of the %1 audio files was found under %2%3: is the drive connected?</source>
        <translation>keine der %1 Audiodateien wurde unter %2%3 gefunden: ist das Laufwerk angeschlossen?</translation>
    </message>
    <message numerus="yes">
        <source>⚠ %1%2 cannot hold links: its %Ln track(s) linked from %3 instead.</source>
        <translation>
            <numerusform>⚠ %1%2 kann keine Links aufnehmen: sein %Ln Track wird stattdessen aus %3 verlinkt.</numerusform>
            <numerusform>⚠ %1%2 kann keine Links aufnehmen: seine %Ln Tracks werden stattdessen aus %3 verlinkt.</numerusform>
        </translation>
    </message>
    <message>
        <source>no drive under %1 leads to %2, the folder for links on this computer&apos;s drive, so the mockup could not name the links there.</source>
        <translation>kein Laufwerk unter %1 führt zu %2, dem Ordner für Links auf dem Laufwerk dieses Computers, also konnte das Mockup die Links dort nicht benennen.</translation>
    </message>
    <message numerus="yes">
        <source>Would create %Ln symlink(s)</source>
        <translation>
            <numerusform>Würde %Ln Symlink anlegen</numerusform>
            <numerusform>Würde %Ln Symlinks anlegen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Creating %Ln symlink(s)</source>
        <translation>
            <numerusform>Lege %Ln Symlink an</numerusform>
            <numerusform>Lege %Ln Symlinks an</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 for %Ln track(s)...</source>
        <translation>
            <numerusform>%1 für %Ln Track ...</numerusform>
            <numerusform>%1 für %Ln Tracks ...</numerusform>
        </translation>
    </message>
    <message>
        <source>a dry run cannot show links in one folder: leave out one of the two.</source>
        <translation>ein Probelauf kann keine Links in einem Ordner zeigen: lass eins von beiden weg.</translation>
    </message>
    <message>
        <source>linking every track from %1</source>
        <translation>verlinke jeden Track aus %1</translation>
    </message>
    <message>
        <source>
nothing was made: a dry run. %1 of %2 tracks would be linked, to %3</source>
        <translation>
nichts angelegt: ein Probelauf. %1 von %2 Tracks würden verlinkt, nach %3</translation>
    </message>
    <message>
        <source>
nothing was made: a dry run. %1 tracks would be linked, to %2</source>
        <translation>
nichts angelegt: ein Probelauf. %1 Tracks würden verlinkt, nach %2</translation>
    </message>
    <message>
        <source>
Using fake prefix: %1</source>
        <translation>
Fake-Präfix: %1</translation>
    </message>
    <message>
        <source>the mockup failed its check, so nothing was kept: %1.</source>
        <translation>das Mockup hat die Prüfung nicht bestanden, also blieb nichts: %1.</translation>
    </message>
    <message numerus="yes">
        <source>
✓ Done — %1 of %Ln track(s) linked</source>
        <translation>
            <numerusform>
✓ Fertig — %1 von %Ln Track verlinkt</numerusform>
            <numerusform>
✓ Fertig — %1 von %Ln Tracks verlinkt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
✓ Done — %Ln track(s)</source>
        <translation>
            <numerusform>
✓ Fertig — %Ln Track</numerusform>
            <numerusform>
✓ Fertig — %Ln Tracks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠  %Ln file(s) not found: no link made for it/them.</source>
        <translation>
            <numerusform>⚠  %Ln Datei nicht gefunden: kein Link dafür angelegt.</numerusform>
            <numerusform>⚠  %Ln Dateien nicht gefunden: keine Links dafür angelegt.</numerusform>
        </translation>
    </message>
    <message>
        <source>stopping — removing %1 links…</source>
        <translation>stoppe — entferne %1 Links …</translation>
    </message>
    <message>
        <source>removing the %1 links this run made…</source>
        <translation>entferne die %1 Links dieses Laufs …</translation>
    </message>
    <message>
        <source>removed %1 of %2 links…</source>
        <translation>%1 von %2 Links entfernt …</translation>
    </message>
    <message numerus="yes">
        <source>⚠  removed the %Ln link(s) this run had made.</source>
        <translation>
            <numerusform>⚠  den %Ln Link dieses Laufs entfernt.</numerusform>
            <numerusform>⚠  die %Ln Links dieses Laufs entfernt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln name(s) generated</source>
        <translation>
            <numerusform>%Ln Name erzeugt</numerusform>
            <numerusform>%Ln Namen erzeugt</numerusform>
        </translation>
    </message>
    <message>
        <source>the link %1 could not be made in %2 (%3).</source>
        <translation>der Link %1 ließ sich in %2 nicht anlegen (%3).</translation>
    </message>
    <message>
        <source>Mend or remove it before generating again.</source>
        <translation>Repariere oder entferne es, bevor du wieder erzeugst.</translation>
    </message>
    <message>
        <source>stopped.</source>
        <translation>gestoppt.</translation>
    </message>
</context>
<context>
    <name>km::names</name>
    <message>
        <source>Claude API  (recommended)</source>
        <translation>Claude API  (empfohlen)</translation>
    </message>
    <message>
        <source>Gemini API</source>
        <translation>Gemini API</translation>
    </message>
    <message>
        <source>Local or OpenAI-compatible model</source>
        <translation>Lokales oder OpenAI-kompatibles Modell</translation>
    </message>
    <message>
        <source>auto-generate  (swap rules)</source>
        <translation>automatisch  (Tauschregeln)</translation>
    </message>
    <message>
        <source>remix names from this tracklist</source>
        <translation>Namen aus dieser Trackliste remixen</translation>
    </message>
    <message>
        <source>🎲  scramble words within each track</source>
        <translation>🎲  Wörter in jedem Track würfeln</translation>
    </message>
    <message>
        <source>custom .txt file…</source>
        <translation>eigene .txt-Datei …</translation>
    </message>
    <message>
        <source>the list of fake names %1 is missing (looked in %2); the program&apos;s installation is incomplete: install it again.</source>
        <translation>die Liste der Fake-Namen %1 fehlt (gesucht in %2); die Installation ist unvollständig: installiere das Programm neu.</translation>
    </message>
    <message>
        <source>every fake name of the list has been used.</source>
        <translation>jeder Fake-Name der Liste ist schon vergeben.</translation>
    </message>
    <message>
        <source>asking %1 for fake names...</source>
        <translation>frage %1 nach Fake-Namen ...</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 gescheitert: %2</translation>
    </message>
    <message>
        <source>%1 failed: %2 — no other method was allowed, so nothing was made.</source>
        <translation>%1 gescheitert: %2 — keine andere Methode war erlaubt, also entstand nichts.</translation>
    </message>
    <message>
        <source>%1 has no API key: set %2 (in “AI services”, or in the environment), or choose another method — names come from auto.</source>
        <translation>%1 hat keinen API-Schlüssel: setz %2 (unter „KI-Dienste“ oder in der Umgebung) oder wähl eine andere Methode — die Namen kommen von auto.</translation>
    </message>
    <message>
        <source>%1 failed: %2 — falling back to auto.</source>
        <translation>%1 gescheitert: %2 — weiter mit auto.</translation>
    </message>
    <message>
        <source>txt not found: %1</source>
        <translation>TXT nicht gefunden: %1</translation>
    </message>
    <message>
        <source>
applying chaos boosters...</source>
        <translation>
Chaos-Booster laufen ...</translation>
    </message>
    <message>
        <source>  🔀 cross-track mix</source>
        <translation>  🔀 Cross-Track-Mix</translation>
    </message>
    <message>
        <source>  🎲 word scramble</source>
        <translation>  🎲 Wortwürfel</translation>
    </message>
    <message>
        <source>the answer was empty</source>
        <translation>die Antwort war leer</translation>
    </message>
    <message>
        <source>the answer broke off before its list of names was complete</source>
        <translation>die Antwort brach ab, bevor ihre Namensliste vollständig war</translation>
    </message>
    <message>
        <source>the answer was not a JSON list of names</source>
        <translation>die Antwort war keine JSON-Liste von Namen</translation>
    </message>
    <message>
        <source>the answer&apos;s list held something other than names</source>
        <translation>die Liste der Antwort enthielt etwas anderes als Namen</translation>
    </message>
    <message>
        <source>%1 holds a line break or another control character; enter it again</source>
        <translation>%1 enthält einen Zeilenumbruch oder ein anderes Steuerzeichen; gib ihn noch einmal ein</translation>
    </message>
    <message>
        <source>%1 not set</source>
        <translation>%1 nicht gesetzt</translation>
    </message>
    <message>
        <source>nothing answers at the model server&apos;s address: is the model server running?</source>
        <translation>unter der Adresse des Modellservers antwortet nichts: läuft der Modellserver?</translation>
    </message>
    <message>
        <source>the model server lists no model: load one, or set %1</source>
        <translation>der Modellserver nennt kein Modell: lade eins oder setz %1</translation>
    </message>
    <message>
        <source>%1 has no model “%2”%3: choose another</source>
        <translation>%1 hat kein Modell „%2“%3: wähl ein anderes</translation>
    </message>
    <message>
        <source>%1 is no longer served, and %2 lists no model to use instead: set one as %3</source>
        <translation>%1 wird nicht mehr angeboten, und %2 nennt kein Ersatzmodell: setz eins als %3</translation>
    </message>
    <message>
        <source>%1 is no longer served; using %2 instead.</source>
        <translation>%1 wird nicht mehr angeboten; nehme stattdessen %2.</translation>
    </message>
    <message>
        <source>set in config.json as %1</source>
        <translation>gesetzt in config.json als %1</translation>
    </message>
    <message>
        <source>set in %1</source>
        <translation>gesetzt in %1</translation>
    </message>
    <message>
        <source>given with --model</source>
        <translation>angegeben mit --model</translation>
    </message>
    <message>
        <source>; it was left as it is and nothing was stored.</source>
        <translation>; sie blieb, wie sie ist, und nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>the settings file %1 is not UTF-8 text (%2)</source>
        <translation>die Einstellungsdatei %1 ist kein UTF-8-Text (%2)</translation>
    </message>
    <message>
        <source>the settings file %1 is nested deeper than %2 levels (%3)</source>
        <translation>die Einstellungsdatei %1 ist tiefer als %2 Ebenen verschachtelt (%3)</translation>
    </message>
    <message>
        <source>the settings file %1 is not valid JSON (%2; JSON allows no comments and no comma before a closing bracket)</source>
        <translation>die Einstellungsdatei %1 ist kein gültiges JSON (%2; JSON erlaubt keine Kommentare und kein Komma vor einer schließenden Klammer)</translation>
    </message>
    <message>
        <source>the settings file %1 holds a value that cannot be read</source>
        <translation>die Einstellungsdatei %1 enthält einen unlesbaren Wert</translation>
    </message>
    <message>
        <source>the settings file %1 is a link that leads round in a circle</source>
        <translation>die Einstellungsdatei %1 ist ein Link, der im Kreis führt</translation>
    </message>
    <message>
        <source>the settings file %1 is not a regular file</source>
        <translation>die Einstellungsdatei %1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the settings file %1 is larger than the %2 MB this tool reads</source>
        <translation>die Einstellungsdatei %1 ist größer als die %2 MB, die dieses Tool liest</translation>
    </message>
    <message>
        <source>the settings file %1 could not be read (%2)</source>
        <translation>die Einstellungsdatei %1 ließ sich nicht lesen (%2)</translation>
    </message>
    <message>
        <source>the settings folder %1 could not be made (%2).</source>
        <translation>der Einstellungsordner %1 ließ sich nicht anlegen (%2).</translation>
    </message>
    <message>
        <source>the settings folder %1 could not be made private.</source>
        <translation>der Einstellungsordner %1 ließ sich nicht privat machen.</translation>
    </message>
    <message>
        <source>the settings file %1 holds something other than settings</source>
        <translation>die Einstellungsdatei %1 enthält etwas anderes als Einstellungen</translation>
    </message>
    <message>
        <source>the service&apos;s certificate is not trusted</source>
        <translation>dem Zertifikat des Dienstes wird nicht vertraut</translation>
    </message>
    <message>
        <source>the service&apos;s certificate has expired or is not yet valid</source>
        <translation>das Zertifikat des Dienstes ist abgelaufen oder noch nicht gültig</translation>
    </message>
    <message>
        <source>the service&apos;s certificate has been revoked</source>
        <translation>das Zertifikat des Dienstes wurde widerrufen</translation>
    </message>
    <message>
        <source>the service&apos;s certificate is made out to another host</source>
        <translation>das Zertifikat des Dienstes gilt für einen anderen Host</translation>
    </message>
    <message>
        <source>a secure connection to the service could not be set up</source>
        <translation>eine sichere Verbindung zum Dienst ließ sich nicht aufbauen</translation>
    </message>
    <message>
        <source>the connection timed out (no data for %1 seconds)</source>
        <translation>die Verbindung lief in eine Zeitüberschreitung (%1 Sekunden keine Daten)</translation>
    </message>
    <message>
        <source>the service refused the connection</source>
        <translation>der Dienst hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>the service closed the connection before it answered</source>
        <translation>der Dienst hat die Verbindung vor seiner Antwort geschlossen</translation>
    </message>
    <message>
        <source>the service&apos;s server could not be found (is the computer online?)</source>
        <translation>der Server des Dienstes wurde nicht gefunden (ist der Computer online?)</translation>
    </message>
    <message>
        <source>the network is not available</source>
        <translation>das Netzwerk ist nicht verfügbar</translation>
    </message>
    <message>
        <source>the network proxy could not be used</source>
        <translation>der Netzwerk-Proxy ließ sich nicht nutzen</translation>
    </message>
    <message>
        <source>could not reach the service</source>
        <translation>der Dienst war nicht erreichbar</translation>
    </message>
    <message>
        <source>plain http is allowed only to this computer (localhost, 127.0.0.1, ::1); another computer needs an https:// address</source>
        <translation>einfaches http ist nur zu diesem Computer erlaubt (localhost, 127.0.0.1, ::1); ein anderer Computer braucht eine https://-Adresse</translation>
    </message>
    <message>
        <source>the service&apos;s answer was larger than %1 MB, so it was cut off</source>
        <translation>die Antwort des Dienstes war größer als %1 MB und wurde abgeschnitten</translation>
    </message>
    <message>
        <source>the service gave no whole answer within %1 seconds</source>
        <translation>der Dienst gab innerhalb von %1 Sekunden keine vollständige Antwort</translation>
    </message>
    <message>
        <source>the service sent no answer</source>
        <translation>der Dienst schickte keine Antwort</translation>
    </message>
    <message>
        <source>the service&apos;s address is not a web address (http:// or https://)</source>
        <translation>die Adresse des Dienstes ist keine Webadresse (http:// oder https://)</translation>
    </message>
    <message>
        <source>the service&apos;s address holds a user name or password, which would travel with every request; leave them out</source>
        <translation>die Adresse des Dienstes enthält einen Benutzernamen oder ein Passwort, die bei jeder Anfrage mitreisen würden; lass sie weg</translation>
    </message>
    <message>
        <source>the service&apos;s model list could not be read</source>
        <translation>die Modellliste des Dienstes ließ sich nicht lesen</translation>
    </message>
    <message>
        <source>the service&apos;s model list was not JSON</source>
        <translation>die Modellliste des Dienstes war kein JSON</translation>
    </message>
    <message>
        <source>the service&apos;s answer was not JSON</source>
        <translation>die Antwort des Dienstes war kein JSON</translation>
    </message>
    <message>
        <source>the service&apos;s answer held no text where the names should be</source>
        <translation>die Antwort des Dienstes enthielt keinen Text, wo die Namen stehen sollten</translation>
    </message>
    <message>
        <source>the answer was cut at the output limit</source>
        <translation>die Antwort wurde an der Ausgabegrenze abgeschnitten</translation>
    </message>
    <message>
        <source>Claude declined to answer</source>
        <translation>Claude wollte nicht antworten</translation>
    </message>
    <message>
        <source>the model declined to answer</source>
        <translation>das Modell wollte nicht antworten</translation>
    </message>
    <message>
        <source>the service&apos;s content filter held the answer back</source>
        <translation>der Inhaltsfilter des Dienstes hielt die Antwort zurück</translation>
    </message>
    <message numerus="yes">
        <source>✓ works: %Ln model(s); names will come from %1%2</source>
        <translation>
            <numerusform>✓ funktioniert: %Ln Modell; die Namen kommen von %1%2</numerusform>
            <numerusform>✓ funktioniert: %Ln Modelle; die Namen kommen von %1%2</numerusform>
        </translation>
    </message>
    <message>
        <source>the model server lists no model: load one first</source>
        <translation>der Modellserver nennt kein Modell: lade zuerst eins</translation>
    </message>
    <message>
        <source> (the first it lists)</source>
        <translation> (das erste, das er nennt)</translation>
    </message>
    <message>
        <source> (%1 is no longer served)</source>
        <translation> (%1 wird nicht mehr angeboten)</translation>
    </message>
    <message>
        <source>%1 is no longer served, and nothing like it is listed: set a model</source>
        <translation>%1 wird nicht mehr angeboten, und nichts Ähnliches ist gelistet: setz ein Modell</translation>
    </message>
    <message>
        <source>%1 answers, but has no model “%2” (%3): choose another</source>
        <translation>%1 antwortet, hat aber kein Modell „%2“ (%3): wähl ein anderes</translation>
    </message>
    <message>
        <source>no key: %1 is not set</source>
        <translation>kein Schlüssel: %1 ist nicht gesetzt</translation>
    </message>
    <message>
        <source>address refused: %1</source>
        <translation>Adresse abgelehnt: %1</translation>
    </message>
    <message>
        <source>the service wants a key: set %1</source>
        <translation>der Dienst will einen Schlüssel: setz %1</translation>
    </message>
    <message>
        <source>the key was refused (HTTP %1)</source>
        <translation>der Schlüssel wurde abgelehnt (HTTP %1)</translation>
    </message>
    <message>
        <source>no connection: %1</source>
        <translation>keine Verbindung: %1</translation>
    </message>
</context>
<context>
    <name>km::nml</name>
    <message>
        <source>holds %1 playlists, not a single history. Choose one history playlist from Traktor&apos;s History folder.</source>
        <translation>enthält %1 Playlists, keine einzelne History. Wähle eine History-Playlist aus Traktors History-Ordner.</translation>
    </message>
    <message>
        <source>is cut short: it ends before its playlist is closed, so it is not a whole history. Was it copied while Traktor was still writing it?</source>
        <translation>ist abgeschnitten: sie endet, bevor ihre Playlist geschlossen ist, also ist sie keine ganze History. Wurde sie kopiert, während Traktor noch schrieb?</translation>
    </message>
    <message>
        <source>has playlist entries that name no track file, so it cannot be made into a mockup.</source>
        <translation>hat Playlist-Einträge ohne Track-Datei und lässt sich deshalb nicht zu einem Mockup machen.</translation>
    </message>
    <message>
        <source>the playlist&apos;s last entry has no deck, so no entries can be added after it.</source>
        <translation>der letzte Eintrag der Playlist hat kein Deck, also lassen sich dahinter keine Einträge anfügen.</translation>
    </message>
    <message>
        <source>the playlist&apos;s last entry has a deck number too large to be real: DECK=&quot;%1&quot;</source>
        <translation>der letzte Eintrag der Playlist hat eine unmöglich große Decknummer: DECK=&quot;%1&quot;</translation>
    </message>
    <message>
        <source>the playlist has a track length too large to be real: DURATION=&quot;%1&quot;</source>
        <translation>die Playlist hat eine unmöglich große Tracklänge: DURATION=&quot;%1&quot;</translation>
    </message>
    <message>
        <source>the playlist has a track length that is not a number: DURATION=&quot;%1&quot;</source>
        <translation>die Playlist hat eine Tracklänge, die keine Zahl ist: DURATION=&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Start nudge: </source>
        <translation>Start verschoben: </translation>
    </message>
    <message>
        <source>End nudge: </source>
        <translation>Ende verschoben: </translation>
    </message>
    <message>
        <source>end time calc error: </source>
        <translation>Fehler beim Berechnen der Endzeit: </translation>
    </message>
</context>
<context>
    <name>km::session</name>
    <message>
        <source>stopped.</source>
        <translation>gestoppt.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln symlink(s) in music folders</source>
        <translation>
            <numerusform>%Ln Symlink in Musikordnern</numerusform>
            <numerusform>%Ln Symlinks in Musikordnern</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln mockup file(s) in the History folder</source>
        <translation>
            <numerusform>%Ln Mockup-Datei im History-Ordner</numerusform>
            <numerusform>%Ln Mockup-Dateien im History-Ordner</numerusform>
        </translation>
    </message>
    <message>
        <source>found: %1</source>
        <translation>gefunden: %1</translation>
    </message>
    <message numerus="yes">
        <source>✓ removed %Ln symlink(s).</source>
        <translation>
            <numerusform>✓ %Ln Symlink entfernt.</numerusform>
            <numerusform>✓ %Ln Symlinks entfernt.</numerusform>
        </translation>
    </message>
    <message>
        <source>✓ deleted %1</source>
        <translation>✓ gelöscht: %1</translation>
    </message>
    <message>
        <source>could not delete %1</source>
        <translation>ließ sich nicht löschen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln link(s) left, listed in the record of %1</source>
        <translation>
            <numerusform>%Ln Link ist übrig, verzeichnet bei %1</numerusform>
            <numerusform>%Ln Links sind übrig, verzeichnet bei %1</numerusform>
        </translation>
    </message>
    <message>
        <source>scanning for existing symlinks…</source>
        <translation>suche vorhandene Symlinks …</translation>
    </message>
    <message>
        <source>no symlinks found.</source>
        <translation>keine Symlinks gefunden.</translation>
    </message>
    <message numerus="yes">
        <source>✓ removed %Ln symlink(s) from music folders.</source>
        <translation>
            <numerusform>✓ %Ln Symlink aus Musikordnern entfernt.</numerusform>
            <numerusform>✓ %Ln Symlinks aus Musikordnern entfernt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
</context>
<context>
    <name>km::ui</name>
    <message>
        <source>stopped.</source>
        <translation>gestoppt.</translation>
    </message>
    <message>
        <source>incomplete date: fill in year, month and day, or clear all three.</source>
        <translation>unvollständiges Datum: Jahr, Monat und Tag ausfüllen oder alle drei leeren.</translation>
    </message>
    <message>
        <source>not a calendar date: the year must be four digits, like 2024.</source>
        <translation>kein gültiges Datum: das Jahr braucht vier Ziffern, etwa 2024.</translation>
    </message>
    <message>
        <source>not a calendar date: the month must be 1 to 12.</source>
        <translation>kein gültiges Datum: der Monat muss 1 bis 12 sein.</translation>
    </message>
    <message>
        <source>not a calendar date: the day must be 1 to 31.</source>
        <translation>kein gültiges Datum: der Tag muss 1 bis 31 sein.</translation>
    </message>
    <message>
        <source>not a calendar date: %1 %2 has only %3 days.</source>
        <translation>kein gültiges Datum: %1 %2 hat nur %3 Tage.</translation>
    </message>
    <message>
        <source>a previous mockup NML exists.

clean up before generating?

  Yes — remove old symlinks + delete mockup NML, then generate
  No — generate without cleaning up
  Cancel — abort</source>
        <translation>es gibt schon ein Mockup-NML.

vor dem Erzeugen aufräumen?

  Ja — alte Symlinks entfernen + Mockup-NML löschen, dann erzeugen
  Nein — ohne Aufräumen erzeugen
  Abbrechen — nichts tun</translation>
    </message>
    <message>
        <source>a previous mockup of this playlist exists: %1.

clean up before generating?

  Yes — remove its symlinks + delete it, then generate
  No — generate, replacing it
  Cancel — abort</source>
        <translation>es gibt schon ein Mockup dieser Playlist: %1.

vor dem Erzeugen aufräumen?

  Ja — seine Symlinks entfernen + es löschen, dann erzeugen
  Nein — erzeugen und es ersetzen
  Abbrechen — nichts tun</translation>
    </message>
    <message>
        <source>other playlists&apos; mockups in this folder — </source>
        <translation>Mockups anderer Playlists in diesem Ordner — </translation>
    </message>
    <message>
        <source>
sets: </source>
        <translation>
Sets: </translation>
    </message>
    <message>
        <source>
remove them too?</source>
        <translation>
auch diese entfernen?</translation>
    </message>
    <message>
        <source>
remove all?</source>
        <translation>
alles entfernen?</translation>
    </message>
    <message numerus="yes">
        <source>found: %Ln symlink(s) of mockups that no longer exist (deleted by hand).
remove it/them?</source>
        <translation>
            <numerusform>gefunden: %Ln Symlink von Mockups, die es nicht mehr gibt (von Hand gelöscht).
entfernen?</numerusform>
            <numerusform>gefunden: %Ln Symlinks von Mockups, die es nicht mehr gibt (von Hand gelöscht).
entfernen?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1.
remove all?</source>
        <translation>%1.
alles entfernen?</translation>
    </message>
</context>
<context>
    <name>km::ui::AiServicesDialog</name>
    <message>
        <source>AI services</source>
        <translation>KI-Dienste</translation>
    </message>
    <message>
        <source>stored in </source>
        <translation>gespeichert in </translation>
    </message>
    <message>
        <source>cost per run: Claude ~€0.002  ·  Gemini Flash — free tier (60 req/min)</source>
        <translation>Kosten pro Lauf: Claude ~0,002 €  ·  Gemini Flash — kostenlose Stufe (60 Anfr./Min.)</translation>
    </message>
    <message>
        <source>: what it holds cannot be used until it is mended.</source>
        <translation>: der Inhalt ist unbrauchbar, bis die Datei repariert ist.</translation>
    </message>
    <message>
        <source>Anthropic (Claude)</source>
        <translation>Anthropic (Claude)</translation>
    </message>
    <message>
        <source>Google (Gemini)</source>
        <translation>Google (Gemini)</translation>
    </message>
    <message>
        <source>Local or OpenAI-compatible model</source>
        <translation>Lokales oder OpenAI-kompatibles Modell</translation>
    </message>
    <message>
        <source>no fallback: when the chosen AI service fails, stop rather than use auto</source>
        <translation>kein Ersatz: scheitert der gewählte KI-Dienst, anhalten statt auto zu nehmen</translation>
    </message>
    <message>
        <source>check</source>
        <translation>prüfen</translation>
    </message>
    <message>
        <source>address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>none needed for a local server</source>
        <translation>lokal nicht nötig</translation>
    </message>
    <message>
        <source>model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>the first the server lists</source>
        <translation>das erste, das der Server nennt</translation>
    </message>
    <message>
        <source>a field of blanks is not stored; nothing changed.</source>
        <translation>ein Feld aus Leerzeichen wird nicht gespeichert; nichts geändert.</translation>
    </message>
    <message>
        <source>✓ saved</source>
        <translation>✓ gespeichert</translation>
    </message>
    <message>
        <source>✗ not checked: what is typed above could not be stored</source>
        <translation>✗ nicht geprüft: die Eingabe oben ließ sich nicht speichern</translation>
    </message>
    <message>
        <source>checking…</source>
        <translation>prüfe …</translation>
    </message>
    <message>
        <source>✗ the check could not be started: </source>
        <translation>✗ die Prüfung ließ sich nicht starten: </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>km::ui::App</name>
    <message>
        <source>no nml file selected.</source>
        <translation>keine NML-Datei gewählt.</translation>
    </message>
    <message>
        <source>no custom txt file selected.</source>
        <translation>keine eigene TXT-Datei gewählt.</translation>
    </message>
    <message>
        <source>preview again</source>
        <translation>neue Vorschau</translation>
    </message>
    <message>
        <source>a new preview replaces the names you edited.

replace them?</source>
        <translation>eine neue Vorschau ersetzt die Namen, die du bearbeitet hast.

ersetzen?</translation>
    </message>
    <message>
        <source>nothing changed: the names you edited stay.</source>
        <translation>nichts geändert: deine bearbeiteten Namen bleiben.</translation>
    </message>
    <message>
        <source>edit below then hit generate mockup</source>
        <translation>unten bearbeiten, dann auf „Mockup erzeugen“ drücken</translation>
    </message>
    <message>
        <source>the name editor holds no names: preview again, or press “clear” to let the method make them.</source>
        <translation>der Namenseditor ist leer: neue Vorschau holen oder „leeren“ drücken, damit die Methode die Namen macht.</translation>
    </message>
    <message>
        <source>previous mockup found</source>
        <translation>altes Mockup gefunden</translation>
    </message>
    <message>
        <source>nothing changed: no mockup was made.</source>
        <translation>nichts geändert: kein Mockup erzeugt.</translation>
    </message>
    <message>
        <source>Error: the job could not be started: </source>
        <translation>Fehler: der Auftrag ließ sich nicht starten: </translation>
    </message>
    <message>
        <source>clear names</source>
        <translation>Namen leeren</translation>
    </message>
    <message>
        <source>throw away the names you edited?</source>
        <translation>die bearbeiteten Namen verwerfen?</translation>
    </message>
    <message>
        <source>▶  open mockup in Kestrine</source>
        <translation>▶  Mockup in Kestrine öffnen</translation>
    </message>
    <message>
        <source>opens %1 in Kestrine</source>
        <translation>öffnet %1 in Kestrine</translation>
    </message>
    <message>
        <source>Error: the cleanup could not be started: </source>
        <translation>Fehler: das Aufräumen ließ sich nicht starten: </translation>
    </message>
    <message>
        <source>cleanup</source>
        <translation>Aufräumen</translation>
    </message>
    <message>
        <source>nothing changed: those links and files stay.</source>
        <translation>nichts geändert: diese Links und Dateien bleiben.</translation>
    </message>
    <message>
        <source>nothing changed: those links stay.</source>
        <translation>nichts geändert: diese Links bleiben.</translation>
    </message>
    <message>
        <source>removed %1 of %2 links…</source>
        <translation>%1 von %2 Links entfernt …</translation>
    </message>
    <message>
        <source>nothing to clean up.</source>
        <translation>nichts aufzuräumen.</translation>
    </message>
    <message>
        <source>%1 files dropped: took %2, one playlist at a time.</source>
        <translation>%1 Dateien abgelegt: %2 genommen, immer nur eine Playlist.</translation>
    </message>
    <message>
        <source>Select NML history file</source>
        <translation>NML-History-Datei wählen</translation>
    </message>
    <message>
        <source>NML files (*.nml)</source>
        <translation>NML-Dateien (*.nml)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Select fake names txt</source>
        <translation>TXT mit Fake-Namen wählen</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>not an .nml file.</source>
        <translation>keine .nml-Datei.</translation>
    </message>
    <message>
        <source>another playlist</source>
        <translation>andere Playlist</translation>
    </message>
    <message>
        <source>the names in the editor were made for “%1”.

clear them?</source>
        <translation>die Namen im Editor sind für „%1“ gemacht.

leeren?</translation>
    </message>
    <message>
        <source>nothing changed: “%1” and the names you edited stay.</source>
        <translation>nichts geändert: „%1“ und deine bearbeiteten Namen bleiben.</translation>
    </message>
    <message>
        <source>loaded: </source>
        <translation>geladen: </translation>
    </message>
    <message>
        <source>choose a history playlist</source>
        <translation>eine History-Playlist wählen</translation>
    </message>
    <message>
        <source>preview the fake names</source>
        <translation>die Fake-Namen vorab zeigen</translation>
    </message>
    <message>
        <source>write the mockup and its links</source>
        <translation>das Mockup und seine Links schreiben</translation>
    </message>
    <message>
        <source>stop the running job</source>
        <translation>den laufenden Auftrag stoppen</translation>
    </message>
    <message>
        <source>fake name method</source>
        <translation>Methode für Fake-Namen</translation>
    </message>
    <message>
        <source>⚙️  AI services</source>
        <translation>⚙️  KI-Dienste</translation>
    </message>
    <message>
        <source>tip: install Didact Gothic for best look — </source>
        <translation>Tipp: mit Didact Gothic sieht es am besten aus — </translation>
    </message>
    <message>
        <source>checking whether Lexicon is open…</source>
        <translation>prüfe, ob Lexicon offen ist …</translation>
    </message>
    <message>
        <source>drop .nml file here</source>
        <translation>.nml-Datei hier ablegen</translation>
    </message>
    <message>
        <source>browse…</source>
        <translation>suchen …</translation>
    </message>
    <message>
        <source>the date the mockup shows: empty fields keep the history&apos;s own date</source>
        <translation>das Datum, das das Mockup zeigt: leere Felder behalten das Datum der History</translation>
    </message>
    <message>
        <source>↗ when the mockup&apos;s first track starts</source>
        <translation>↗ wann der erste Track des Mockups startet</translation>
    </message>
    <message>
        <source>⇔s moves the whole mockup earlier or later, in minutes (↑ ↓ or type)</source>
        <translation>⇔s verschiebt das ganze Mockup früher oder später, in Minuten (↑ ↓ oder tippen)</translation>
    </message>
    <message>
        <source>⇔e moves the last track&apos;s start, and so the mockup&apos;s end, in minutes</source>
        <translation>⇔e verschiebt den Start des letzten Tracks und damit das Ende des Mockups, in Minuten</translation>
    </message>
    <message>
        <source>↘ when the mockup as it will be made ends (+1d: the next day), and how long it lasts</source>
        <translation>↘ wann das Mockup, wie es entsteht, endet (+1d: am nächsten Tag) und wie lange es dauert</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Suchen …</translation>
    </message>
    <message>
        <source>💥  chaos boosters</source>
        <translation>💥  Chaos-Booster</translation>
    </message>
    <message>
        <source>stack on top of any method above</source>
        <translation>lassen sich mit jeder Methode oben kombinieren</translation>
    </message>
    <message>
        <source>🔀  cross-track mix  — swap artists &amp; titles between tracks</source>
        <translation>🔀  Cross-Track-Mix  — Artists &amp; Titel zwischen Tracks tauschen</translation>
    </message>
    <message>
        <source>🎲  word scramble  — remix words within each track</source>
        <translation>🎲  Wortwürfel  — Wörter in jedem Track remixen</translation>
    </message>
    <message>
        <source>📁  links in one folder  — the mockup shows no folder of your music</source>
        <translation>📁  Links in einem Ordner  — das Mockup zeigt keinen Ordner deiner Musik</translation>
    </message>
    <message>
        <source>Every link goes to %1 instead of beside its audio.</source>
        <translation>Jeder Link kommt nach %1 statt neben sein Audio.</translation>
    </message>
    <message>
        <source>⚠  the choice was not kept for next time: </source>
        <translation>⚠  die Wahl wurde nicht für das nächste Mal gespeichert: </translation>
    </message>
    <message>
        <source>preview &amp; edit names</source>
        <translation>Vorschau &amp; bearbeiten</translation>
    </message>
    <message>
        <source>generate mockup</source>
        <translation>Mockup erzeugen</translation>
    </message>
    <message>
        <source>cleanup symlinks</source>
        <translation>Symlinks aufräumen</translation>
    </message>
    <message>
        <source>edit names before generating  (one per line)</source>
        <translation>Namen vor dem Erzeugen bearbeiten  (einer pro Zeile)</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>leeren</translation>
    </message>
    <message>
        <source>output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>⚠️  Lexicon is open — close it before generating!</source>
        <translation>⚠️  Lexicon ist offen — vor dem Erzeugen schließen!</translation>
    </message>
    <message>
        <source>✓  Lexicon is closed — safe to generate</source>
        <translation>✓  Lexicon ist zu — Erzeugen ist sicher</translation>
    </message>
    <message>
        <source>stopping…</source>
        <translation>stoppe …</translation>
    </message>
    <message>
        <source>y</source>
        <comment>year</comment>
        <translation>J</translation>
    </message>
    <message>
        <source> m</source>
        <comment>month</comment>
        <translation> M</translation>
    </message>
    <message>
        <source> d</source>
        <comment>day</comment>
        <translation> T</translation>
    </message>
    <message>
        <source> m</source>
        <comment>minutes</comment>
        <translation> min</translation>
    </message>
    <message>
        <source>stopped: %1; cleanup again removes them.</source>
        <translation>gestoppt: %1; erneutes Aufräumen entfernt das Übrige.</translation>
    </message>
</context>
<context>
    <name>km::ui::NudgeControl</name>
    <message>
        <source>one less</source>
        <translation>eins weniger</translation>
    </message>
    <message>
        <source>one more</source>
        <translation>eins mehr</translation>
    </message>
</context>
<context>
    <name>km::ui::TrackCountControl</name>
    <message>
        <source>one track fewer</source>
        <translation>ein Track weniger</translation>
    </message>
    <message>
        <source>one track more</source>
        <translation>ein Track mehr</translation>
    </message>
    <message>
        <source>tracks</source>
        <translation>Tracks</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>now: how many tracks the chosen playlist holds</source>
        <translation>jetzt: wie viele Tracks die gewählte Playlist hat</translation>
    </message>
    <message>
        <source>how many tracks the mockup shows: fewer cuts the set, more repeats its tracks</source>
        <translation>wie viele Tracks das Mockup zeigt: weniger kürzt das Set, mehr wiederholt seine Tracks</translation>
    </message>
</context>
</TS>
