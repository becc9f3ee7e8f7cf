<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>backup::Kestrova</name>
    <message>
        <source>Kestrova 95 Backup/Restore Utility</source>
        <translation>Kestrova 95 Sichern/Wiederherstellen</translation>
    </message>
    <message>
        <source>Backup My Kestrova Entries</source>
        <translation>Einträge sichern</translation>
    </message>
    <message>
        <source>Restore Kestrova Entries</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Backup</source>
        <translation>&amp;Sichern</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Backup File Name:</source>
        <translation>Sicherungsdatei:</translation>
    </message>
    <message>
        <source>Backup File Name</source>
        <translation>Name der Sicherungsdatei</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Backup Files</source>
        <translation>Sicherungsdateien</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Drive Error</source>
        <translation>Laufwerksfehler</translation>
    </message>
    <message>
        <source>Error Message</source>
        <translation>Fehlermeldung</translation>
    </message>
    <message>
        <source>File Already Exists, Overwrite?</source>
        <translation>Die Datei gibt es schon. Überschreiben?</translation>
    </message>
    <message>
        <source>Your Kestrova 95 entries were backed up to &quot;%1&quot;.</source>
        <translation>Ihre Kestrova-95-Einträge wurden in „%1“ gesichert.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Are you sure you wish to overwrite your Kestrova 95 entries with the entries in this backup file?</source>
        <translation>Wollen Sie Ihre Kestrova-95-Einträge wirklich mit den Einträgen dieser Sicherungsdatei überschreiben?</translation>
    </message>
    <message>
        <source>No backup file is selected. Select the backup file to restore in the file list. Your Kestrova 95 entries were not changed.</source>
        <translation>Es ist keine Sicherungsdatei gewählt. Wählen Sie die wiederherzustellende Sicherungsdatei in der Dateiliste. Ihre Kestrova-95-Einträge wurden nicht geändert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be restored: %2. Your Kestrova 95 entries were not changed.</source>
        <translation>Die Datei „%1“ kann nicht wiederhergestellt werden: %2. Ihre Kestrova-95-Einträge wurden nicht geändert.</translation>
    </message>
    <message>
        <source>Your Kestrova 95 entries were restored from &quot;%1&quot;. Exit starts Kestrova 95 with them.</source>
        <translation>Ihre Kestrova-95-Einträge wurden aus „%1“ wiederhergestellt. Beenden startet Kestrova 95 mit ihnen neu.</translation>
    </message>
</context>
<context>
    <name>backup::WholeFileCopy</name>
    <message>
        <source>The file &quot;%1&quot; cannot be copied: %2. Nothing was changed.</source>
        <translation>Die Datei „%1“ kann nicht kopiert werden: %2. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be written: %2. Nothing was changed.</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden: %2. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>sie ist schreibgeschützt</translation>
    </message>
</context>
<context>
    <name>davsync::AccountCommand</name>
    <message>
        <source>No organizer database is open, so there is no sync account to set up.</source>
        <translation>Es ist keine Organizer-Datenbank geöffnet, daher kann kein Sync-Konto eingerichtet werden.</translation>
    </message>
</context>
<context>
    <name>davsync::AccountWindow</name>
    <message>
        <source>Found at the first sync</source>
        <translation>Beim ersten Abgleich gefunden</translation>
    </message>
    <message>
        <source>P&amp;hone/Address Book</source>
        <translation>&amp;Telefon-/Adressbuch</translation>
    </message>
    <message>
        <source>Ca&amp;lendar/Scheduler</source>
        <translation>&amp;Kalender/Terminplaner</translation>
    </message>
    <message>
        <source>&amp;Journal/Diary</source>
        <translation>&amp;Journal/Tagebuch</translation>
    </message>
    <message>
        <source>The account has no address books or calendars yet; the first sync makes them.</source>
        <translation>Das Konto hat noch keine Adressbücher oder Kalender; der erste Abgleich legt sie an.</translation>
    </message>
    <message>
        <source>Found %1 and %2. Choose the collection of each book below.</source>
        <translation>Gefunden: %1 und %2. Wählen Sie unten die Sammlung für jedes Buch.</translation>
    </message>
    <message>
        <source>address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message>
        <source>address books</source>
        <translation>Adressbücher</translation>
    </message>
    <message>
        <source>calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>calendars</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Wrong password or user name: the server refused them. Check both and choose Find again.</source>
        <translation>Falsches Passwort oder falscher Benutzername: Der Server hat sie abgelehnt. Prüfen Sie beides und wählen Sie erneut Suchen.</translation>
    </message>
    <message>
        <source>The server cannot be reached. Check the address and that this computer is online. (%1)</source>
        <translation>Der Server ist nicht erreichbar. Prüfen Sie die Adresse und ob dieser Computer online ist. (%1)</translation>
    </message>
    <message>
        <source>The server did not answer in time. Try again later. (%1)</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet. Versuchen Sie es später noch einmal. (%1)</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted on this computer, so the password was not sent. Check the address.</source>
        <translation>Dem Zertifikat des Servers wird auf diesem Computer nicht vertraut, daher wurde das Passwort nicht gesendet. Prüfen Sie die Adresse.</translation>
    </message>
    <message>
        <source> If the server&apos;s owner confirms the certificate with the SHA-256 fingerprint %1, trust it with kestrova-io sync --certificate.</source>
        <translation> Bestätigt der Betreiber des Servers das Zertifikat mit dem SHA-256-Fingerabdruck %1, vertrauen Sie ihm mit kestrova-io sync --certificate.</translation>
    </message>
    <message>
        <source>Plain http:// is used only with this computer. Type the server&apos;s https:// address.</source>
        <translation>Einfaches http:// wird nur mit diesem Computer selbst verwendet. Geben Sie die https://-Adresse des Servers ein.</translation>
    </message>
    <message>
        <source>The server does not let this user see the collections at this address. Check the address. (%1)</source>
        <translation>Der Server zeigt diesem Benutzer die Sammlungen unter dieser Adresse nicht. Prüfen Sie die Adresse. (%1)</translation>
    </message>
    <message>
        <source>The search was stopped.</source>
        <translation>Die Suche wurde angehalten.</translation>
    </message>
    <message>
        <source>The server&apos;s answer cannot be used. Check the address. (%1)</source>
        <translation>Die Antwort des Servers ist nicht verwendbar. Prüfen Sie die Adresse. (%1)</translation>
    </message>
    <message>
        <source>Sync Account</source>
        <translation>Sync-Konto</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Asks the server for the account&apos;s address books and calendars</source>
        <translation>Fragt den Server nach den Adressbüchern und Kalendern des Kontos</translation>
    </message>
    <message>
        <source>Find status</source>
        <translation>Suchstatus</translation>
    </message>
    <message>
        <source>Keyring note</source>
        <translation>Hinweis zum Schlüsselbund</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Server &amp;address:</source>
        <translation>Server&amp;adresse:</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Pass&amp;wort:</translation>
    </message>
    <message>
        <source>Books to sync, and the collection of each</source>
        <translation>Abzugleichende Bücher und die Sammlung für jedes</translation>
    </message>
    <message>
        <source> collection</source>
        <translation> – Sammlung</translation>
    </message>
    <message>
        <source>When to sync on its own</source>
        <translation>Wann selbsttätig abgeglichen wird</translation>
    </message>
    <message>
        <source>Sync &amp;every</source>
        <translation>Abgleich all&amp;e</translation>
    </message>
    <message>
        <source>Sync every</source>
        <translation>Abgleich alle</translation>
    </message>
    <message>
        <source>Minutes between syncs</source>
        <translation>Minuten zwischen zwei Abgleichen</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Sync when the organizer &amp;starts and ends</source>
        <translation>Abgleich beim Starten und Beende&amp;n des Organizers</translation>
    </message>
    <message>
        <source>Forge&amp;t this account...</source>
        <translation>Dieses Konto &amp;vergessen...</translation>
    </message>
    <message>
        <source>Forget this account</source>
        <translation>Dieses Konto vergessen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The desktop&apos;s keyring cannot keep the password (%1): it is kept only while the organizer runs and asked at each start.</source>
        <translation>Der Schlüsselbund des Desktops kann das Passwort nicht aufbewahren (%1): Es wird nur behalten, solange der Organizer läuft, und bei jedem Start erfragt.</translation>
    </message>
    <message>
        <source>Type the server&apos;s address first.</source>
        <translation>Geben Sie zuerst die Adresse des Servers ein.</translation>
    </message>
    <message>
        <source>Looking for the address books and calendars of %1...</source>
        <translation>Suche nach den Adressbüchern und Kalendern von %1...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a server address. Type it as https://dav.example.org/.</source>
        <translation>„%1“ ist keine Serveradresse. Geben Sie sie in der Form https://dav.example.org/ ein.</translation>
    </message>
    <message>
        <source>Type the user name of the account.</source>
        <translation>Geben Sie den Benutzernamen des Kontos ein.</translation>
    </message>
    <message>
        <source>The sync choices could not be written to the organizer database file &quot;%1&quot;: %2 Nothing was changed.</source>
        <translation>Die Sync-Einstellungen konnten nicht in die Organizer-Datenbankdatei „%1“ geschrieben werden: %2 Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The choices are kept. The desktop&apos;s keyring cannot keep the password (%1): it is kept only while the organizer runs and asked at each start.</source>
        <translation>Die Einstellungen sind gespeichert. Der Schlüsselbund des Desktops kann das Passwort nicht aufbewahren (%1): Es wird nur behalten, solange der Organizer läuft, und bei jedem Start erfragt.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 auf %2</translation>
    </message>
    <message>
        <source>this organizer syncs with</source>
        <translation>mit dem dieser Organizer abgleicht</translation>
    </message>
    <message>
        <source>Forget the sync account %1? Its password and what was agreed with the server are forgotten; the entries stay, here and on the server.</source>
        <translation>Das Sync-Konto %1 vergessen? Sein Passwort und der mit dem Server vereinbarte Stand werden vergessen; die Einträge bleiben, hier und auf dem Server.</translation>
    </message>
    <message>
        <source>The sync account could not be forgotten in the organizer database file &quot;%1&quot;: %2</source>
        <translation>Das Sync-Konto konnte in der Organizer-Datenbankdatei „%1“ nicht vergessen werden: %2</translation>
    </message>
    <message>
        <source>The account is forgotten; the entries stay.</source>
        <translation>Das Konto ist vergessen; die Einträge bleiben.</translation>
    </message>
</context>
<context>
    <name>davsync::Keyring</name>
    <message>
        <source>no keyring service answers</source>
        <translation>kein Schlüsselbunddienst antwortet</translation>
    </message>
    <message>
        <source>the desktop&apos;s keyring refused access</source>
        <translation>der Schlüsselbund des Desktops hat den Zugriff verweigert</translation>
    </message>
    <message>
        <source>no keyring service answers on this desktop</source>
        <translation>auf diesem Desktop antwortet kein Schlüsselbunddienst</translation>
    </message>
    <message>
        <source>the desktop&apos;s keyring does not answer (%1)</source>
        <translation>der Schlüsselbund des Desktops antwortet nicht (%1)</translation>
    </message>
</context>
<context>
    <name>davsync::ModuleSync</name>
    <message>
        <source>Looking for changes</source>
        <translation>Suche nach Änderungen</translation>
    </message>
    <message>
        <source>Bringing changes here</source>
        <translation>Hole Änderungen hierher</translation>
    </message>
    <message>
        <source>Sending changes</source>
        <translation>Sende Änderungen</translation>
    </message>
    <message>
        <source>(an entry without a name)</source>
        <translation>(ein Eintrag ohne Namen)</translation>
    </message>
    <message>
        <source>The sync was stopped.</source>
        <translation>Die Synchronisierung wurde angehalten.</translation>
    </message>
    <message>
        <source>%1: larger than the organizer takes from a server</source>
        <translation>%1: größer, als der Organizer von einem Server annimmt</translation>
    </message>
    <message>
        <source>%1 (removed on the server, changed here)</source>
        <translation>%1 (auf dem Server entfernt, hier geändert)</translation>
    </message>
    <message>
        <source>%1 (removed here, changed on the server)</source>
        <translation>%1 (hier entfernt, auf dem Server geändert)</translation>
    </message>
</context>
<context>
    <name>davsync::PasswordRequest</name>
    <message>
        <source>Sync Password</source>
        <translation>Sync-Passwort</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 auf %2</translation>
    </message>
    <message>
        <source>&amp;Password of %1:</source>
        <translation>&amp;Passwort von %1:</translation>
    </message>
    <message>
        <source>The server refused the password of %1.
&amp;Password:</source>
        <translation>Der Server hat das Passwort von %1 abgelehnt.
&amp;Passwort:</translation>
    </message>
    <message>
        <source>
&amp;Password:</source>
        <translation>
&amp;Passwort:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>davsync::Server</name>
    <message>
        <source>a collection name must be one path segment: %1</source>
        <translation>ein Sammlungsname muss ein einzelner Pfadabschnitt sein: %1</translation>
    </message>
    <message>
        <source>the server %1 does not say where the user&apos;s address books and calendars are; give the address of one of them</source>
        <translation>der Server %1 sagt nicht, wo die Adressbücher und Kalender des Benutzers liegen; geben Sie die Adresse eines davon an</translation>
    </message>
    <message>
        <source>the server %1 does not describe the user at %2</source>
        <translation>der Server %1 beschreibt den Benutzer unter %2 nicht</translation>
    </message>
    <message>
        <source>listing the collections in %1</source>
        <translation>Auflisten der Sammlungen in %1</translation>
    </message>
    <message>
        <source>the server %1 listed %2 outside the home %3</source>
        <translation>der Server %1 hat %2 außerhalb des Stammordners %3 aufgeführt</translation>
    </message>
    <message>
        <source>the server %1 has no address book or calendar at %2</source>
        <translation>der Server %1 hat unter %2 kein Adressbuch und keinen Kalender</translation>
    </message>
    <message>
        <source>the server %1 already holds something else at %2</source>
        <translation>der Server %1 hat unter %2 bereits etwas anderes</translation>
    </message>
    <message>
        <source>making the address book %1</source>
        <translation>Anlegen des Adressbuchs %1</translation>
    </message>
    <message>
        <source>making the calendar %1</source>
        <translation>Anlegen des Kalenders %1</translation>
    </message>
    <message>
        <source>: another item there has its UID</source>
        <translation>: ein anderer Eintrag dort hat dieselbe UID</translation>
    </message>
    <message>
        <source>: it does not take the text as it is</source>
        <translation>: er nimmt den Text so nicht an</translation>
    </message>
    <message>
        <source>: the item is too large</source>
        <translation>: der Eintrag ist zu groß</translation>
    </message>
    <message>
        <source>an item path outside the collection %1: %2</source>
        <translation>ein Eintragspfad außerhalb der Sammlung %1: %2</translation>
    </message>
    <message>
        <source>asking whether %1 changed</source>
        <translation>Abfragen, ob sich %1 geändert hat,</translation>
    </message>
    <message>
        <source>listing the changes of %1</source>
        <translation>Auflisten der Änderungen von %1</translation>
    </message>
    <message>
        <source>the server %1 listed %2 outside the collection %3</source>
        <translation>der Server %1 hat %2 außerhalb der Sammlung %3 aufgeführt</translation>
    </message>
    <message>
        <source>the server %1 never finished listing the changes of %2</source>
        <translation>der Server %1 ist mit dem Auflisten der Änderungen von %2 nie fertig geworden</translation>
    </message>
    <message>
        <source>listing %1</source>
        <translation>Auflisten von %1</translation>
    </message>
    <message>
        <source>reading the items of %1</source>
        <translation>Lesen der Einträge von %1</translation>
    </message>
    <message>
        <source>the server %1 answered with %2 outside the collection %3</source>
        <translation>der Server %1 hat mit %2 außerhalb der Sammlung %3 geantwortet</translation>
    </message>
    <message>
        <source>the server %1 refuses to store %2%3</source>
        <translation>der Server %1 verweigert das Speichern von %2%3</translation>
    </message>
    <message>
        <source>storing %1</source>
        <translation>Speichern von %1</translation>
    </message>
    <message>
        <source>removing %1</source>
        <translation>Entfernen von %1</translation>
    </message>
    <message>
        <source>the answer from %1 cannot be read: %2</source>
        <translation>die Antwort von %1 ist nicht lesbar: %2</translation>
    </message>
    <message>
        <source>it declares a document type</source>
        <translation>sie deklariert einen Dokumenttyp</translation>
    </message>
    <message>
        <source>it is not a %1 document</source>
        <translation>sie ist kein %1-Dokument</translation>
    </message>
    <message>
        <source>it ends too soon</source>
        <translation>sie endet zu früh</translation>
    </message>
    <message>
        <source>an etag holds control characters</source>
        <translation>ein ETag enthält Steuerzeichen</translation>
    </message>
    <message>
        <source>a response names no href</source>
        <translation>eine Antwort nennt kein href</translation>
    </message>
    <message>
        <source>the server %1 named %2; it is not used</source>
        <translation>der Server %1 hat %2 genannt; sie wird nicht verwendet</translation>
    </message>
    <message>
        <source>an address that cannot be read</source>
        <translation>eine nicht lesbare Adresse</translation>
    </message>
    <message>
        <source>a relative address</source>
        <translation>eine relative Adresse</translation>
    </message>
    <message>
        <source>an address on another server</source>
        <translation>eine Adresse auf einem anderen Server</translation>
    </message>
    <message>
        <source>an address with characters no path holds</source>
        <translation>eine Adresse mit Zeichen, die in keinem Pfad vorkommen</translation>
    </message>
    <message>
        <source>an address that climbs out of its folder</source>
        <translation>eine Adresse, die aus ihrem Ordner herausführt</translation>
    </message>
    <message>
        <source>the exchange with %1 was stopped</source>
        <translation>der Austausch mit %1 wurde angehalten</translation>
    </message>
    <message>
        <source>the answer from %1 is larger than %2 and was not read</source>
        <translation>die Antwort von %1 ist größer als %2 und wurde nicht gelesen</translation>
    </message>
    <message>
        <source>the server %1 stopped answering</source>
        <translation>der Server %1 antwortet nicht mehr</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted (%2)</source>
        <translation>dem Zertifikat von %1 wird nicht vertraut (%2)</translation>
    </message>
    <message>
        <source>the certificate file given to trust %1 cannot be read</source>
        <translation>die Zertifikatsdatei, mit der %1 vertraut werden soll, ist nicht lesbar</translation>
    </message>
    <message>
        <source>the server name %1 is not found</source>
        <translation>der Servername %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>no connection to %1 (%2)</source>
        <translation>keine Verbindung zu %1 (%2)</translation>
    </message>
    <message>
        <source>the exchange with %1 failed (%2)</source>
        <translation>der Austausch mit %1 ist fehlgeschlagen (%2)</translation>
    </message>
    <message>
        <source>the server address is not an https:// address</source>
        <translation>die Serveradresse ist keine https://-Adresse</translation>
    </message>
    <message>
        <source>plain http to %1 is refused: the password would travel unprotected; use https://</source>
        <translation>unverschlüsseltes http zu %1 wird abgelehnt: das Passwort würde ungeschützt übertragen; verwenden Sie https://</translation>
    </message>
    <message>
        <source>the connection to %1 cannot be prepared</source>
        <translation>die Verbindung zu %1 kann nicht vorbereitet werden</translation>
    </message>
    <message>
        <source>a request to %1 would carry a line break in %2</source>
        <translation>eine Anfrage an %1 enthielte einen Zeilenumbruch in %2</translation>
    </message>
    <message>
        <source>the server %1 redirects in circles</source>
        <translation>der Server %1 leitet im Kreis weiter</translation>
    </message>
    <message>
        <source>the user name or password is wrong (the server %1 refused them)</source>
        <translation>der Benutzername oder das Passwort ist falsch (der Server %1 hat sie abgelehnt)</translation>
    </message>
    <message>
        <source>the server %1 has no room left (507)</source>
        <translation>der Server %1 hat keinen Platz mehr (507)</translation>
    </message>
    <message>
        <source>the server %1 failed (%2)</source>
        <translation>der Server %1 ist gescheitert (%2)</translation>
    </message>
    <message>
        <source>the server %1 does not allow %2 (403)</source>
        <translation>der Server %1 erlaubt das %2 nicht (403)</translation>
    </message>
    <message>
        <source>the server %1 has nothing at %2 while %3 (404)</source>
        <translation>der Server %1 hat unter %2 nichts (beim %3, 404)</translation>
    </message>
    <message>
        <source>the server %1 takes nothing this large while %2 (413)</source>
        <translation>der Server %1 nimmt beim %2 nichts so Großes an (413)</translation>
    </message>
    <message>
        <source>the server %1 gave an unexpected answer (%2) while %3</source>
        <translation>der Server %1 gab beim %3 eine unerwartete Antwort (%2)</translation>
    </message>
</context>
<context>
    <name>davsync::SyncCommands</name>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Save or Cancel first: the entry you are %1 in the %2 must be kept or dropped before the organizer synchronizes.</source>
        <translation>Zuerst Speichern oder Abbrechen: Der Eintrag, den Sie gerade im %2 %1, muss behalten oder verworfen werden, bevor der Organizer abgleicht.</translation>
    </message>
    <message>
        <source>adding</source>
        <translation>erstellen</translation>
    </message>
    <message>
        <source>changing</source>
        <translation>ändern</translation>
    </message>
    <message>
        <source>No organizer database can be written, so there is nothing to synchronize.</source>
        <translation>Keine Organizer-Datenbank kann geschrieben werden, daher gibt es nichts abzugleichen.</translation>
    </message>
    <message>
        <source>No sync account is set up yet. Choose File, Sync Account... to give the server&apos;s address and your user name, then choose File, Synchronize again.</source>
        <translation>Es ist noch kein Sync-Konto eingerichtet. Wählen Sie Datei, Sync-Konto..., um die Adresse des Servers und Ihren Benutzernamen anzugeben, und dann erneut Datei, Synchronisieren.</translation>
    </message>
    <message>
        <source>Syncing</source>
        <translation>Abgleich</translation>
    </message>
    <message>
        <source>Synchronizing...</source>
        <translation>Synchronisiere...</translation>
    </message>
    <message>
        <source>No password is kept for %1 on %2.</source>
        <translation>Für %1 auf %2 ist kein Passwort gespeichert.</translation>
    </message>
    <message>
        <source>The password cannot be read from the keyring: %1.</source>
        <translation>Das Passwort kann nicht aus dem Schlüsselbund gelesen werden: %1.</translation>
    </message>
    <message>
        <source>Sync: password needed</source>
        <translation>Sync: Passwort nötig</translation>
    </message>
    <message>
        <source> Choose File, Synchronize to give it.</source>
        <translation> Wählen Sie Datei, Synchronisieren, um es anzugeben.</translation>
    </message>
    <message>
        <source>Not synced: no password</source>
        <translation>Nicht abgeglichen: kein Passwort</translation>
    </message>
    <message>
        <source>Not synchronized: no password was given.</source>
        <translation>Nicht synchronisiert: Es wurde kein Passwort angegeben.</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Halte an...</translation>
    </message>
    <message>
        <source>Stopping the synchronization...</source>
        <translation>Die Synchronisierung wird angehalten...</translation>
    </message>
    <message>
        <source> (%1 of %2)</source>
        <translation> (%1 von %2)</translation>
    </message>
    <message>
        <source>. Click here or choose File, Sync Report... for the report.</source>
        <translation>. Klicken Sie hier oder wählen Sie Datei, Sync-Bericht... für den Bericht.</translation>
    </message>
    <message>
        <source>The server did not accept the password for %1 on %2.</source>
        <translation>Der Server hat das Passwort für %1 auf %2 nicht angenommen.</translation>
    </message>
    <message>
        <source>Not synced: password refused</source>
        <translation>Nicht abgeglichen: Passwort abgelehnt</translation>
    </message>
    <message>
        <source>Not synchronized: the server did not accept the password. Choose File, Synchronize to give it again.</source>
        <translation>Nicht synchronisiert: Der Server hat das Passwort nicht angenommen. Wählen Sie Datei, Synchronisieren, um es erneut anzugeben.</translation>
    </message>
    <message>
        <source>Not synced: certificate</source>
        <translation>Nicht abgeglichen: Zertifikat</translation>
    </message>
    <message>
        <source>Not synchronized: the server&apos;s certificate is not trusted here. Choose File, Synchronize to look at it.</source>
        <translation>Nicht synchronisiert: Dem Zertifikat des Servers wird hier nicht vertraut. Wählen Sie Datei, Synchronisieren, um es anzusehen.</translation>
    </message>
    <message>
        <source>The server %1 cannot be reached: %2 What came and went before is kept; check the connection, then choose File, Synchronize again.</source>
        <translation>Der Server %1 ist nicht erreichbar: %2 Was bis dahin kam und ging, bleibt erhalten; prüfen Sie die Verbindung und wählen Sie dann erneut Datei, Synchronisieren.</translation>
    </message>
    <message>
        <source>No server; again at %1</source>
        <translation>Kein Server; erneut um %1</translation>
    </message>
    <message>
        <source>Not synced: no server</source>
        <translation>Nicht abgeglichen: kein Server</translation>
    </message>
    <message>
        <source>Not synchronized: the server %1 cannot be reached.</source>
        <translation>Nicht synchronisiert: Der Server %1 ist nicht erreichbar.</translation>
    </message>
    <message>
        <source> The organizer tries again at %1.</source>
        <translation> Der Organizer versucht es um %1 erneut.</translation>
    </message>
    <message>
        <source> Choose File, Synchronize to try again.</source>
        <translation> Wählen Sie Datei, Synchronisieren, um es erneut zu versuchen.</translation>
    </message>
    <message>
        <source>The server %1 has no room for more entries: its storage or your quota is full. What came and went before is kept; make room on the server, then choose File, Synchronize again.</source>
        <translation>Der Server %1 hat keinen Platz für weitere Einträge: Sein Speicher oder Ihr Kontingent ist voll. Was bis dahin kam und ging, bleibt erhalten; schaffen Sie Platz auf dem Server und wählen Sie dann erneut Datei, Synchronisieren.</translation>
    </message>
    <message>
        <source>Not synced: server full</source>
        <translation>Nicht abgeglichen: Server voll</translation>
    </message>
    <message>
        <source>Not synchronized: the server %1 is full.</source>
        <translation>Nicht synchronisiert: Der Server %1 ist voll.</translation>
    </message>
    <message>
        <source>The synchronization did not finish.</source>
        <translation>Die Synchronisierung wurde nicht abgeschlossen.</translation>
    </message>
    <message>
        <source> The %1 was left as it is: the sync would remove more than half of its entries on one side.</source>
        <translation> %1 blieb, wie es ist: Der Abgleich würde auf einer Seite mehr als die Hälfte der Einträge entfernen.</translation>
    </message>
    <message>
        <source> %1: %2</source>
        <translation> %1: %2</translation>
    </message>
    <message>
        <source> Sync Report on the status line tells the rest.</source>
        <translation> Den Rest zeigt der Sync-Bericht in der Statuszeile.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted here: %1</source>
        <translation>Dem Zertifikat des Servers wird hier nicht vertraut: %1</translation>
    </message>
    <message>
        <source>The server %1 shows a certificate this computer does not trust.

Its SHA-256 fingerprint is
%2

Compare it with the fingerprint the server&apos;s owner gives you. Trust this certificate for %1 from now on?</source>
        <translation>Der Server %1 zeigt ein Zertifikat, dem dieser Computer nicht vertraut.

Sein SHA-256-Fingerabdruck ist
%2

Vergleichen Sie ihn mit dem Fingerabdruck, den Ihnen der Betreiber des Servers nennt. Diesem Zertifikat für %1 von nun an vertrauen?</translation>
    </message>
    <message>
        <source>Not synchronized: the server&apos;s certificate is not trusted.</source>
        <translation>Nicht synchronisiert: Dem Zertifikat des Servers wird nicht vertraut.</translation>
    </message>
    <message>
        <source>The certificate cannot be kept: %1.</source>
        <translation>Das Zertifikat kann nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>No synchronization has run since the organizer started.</source>
        <translation>Seit dem Start des Organizers lief keine Synchronisierung.</translation>
    </message>
    <message>
        <source>Save or Cancel first: the entry you are changing must be kept or dropped before another one is shown.</source>
        <translation>Zuerst Speichern oder Abbrechen: Der Eintrag, den Sie gerade ändern, muss behalten oder verworfen werden, bevor ein anderer gezeigt wird.</translation>
    </message>
    <message>
        <source>That conflict copy is no longer in the %1.</source>
        <translation>Diese Konfliktkopie ist nicht mehr im %1.</translation>
    </message>
    <message>
        <source>Synchronizing the %1: %2</source>
        <translation>Synchronisiere %1: %2</translation>
    </message>
    <message>
        <source>Synchronizing: %1</source>
        <translation>Synchronisiere: %1</translation>
    </message>
</context>
<context>
    <name>davsync::SyncReportWindow</name>
    <message>
        <source>%1 added</source>
        <translation>%1 hinzugefügt</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>%1 geändert</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>%1 entfernt</translation>
    </message>
    <message>
        <source>%1 came, %2 went</source>
        <translation>%1 kamen, %2 gingen</translation>
    </message>
    <message>
        <source>, 1 conflict kept</source>
        <translation>, 1 Konflikt aufbewahrt</translation>
    </message>
    <message>
        <source>, %1 conflicts kept</source>
        <translation>, %1 Konflikte aufbewahrt</translation>
    </message>
    <message>
        <source>Synchronized: </source>
        <translation>Synchronisiert: </translation>
    </message>
    <message>
        <source>Synchronization stopped: </source>
        <translation>Synchronisierung angehalten: </translation>
    </message>
    <message>
        <source>; the next one goes on</source>
        <translation>; die nächste macht weiter</translation>
    </message>
    <message>
        <source>Synchronization not finished: </source>
        <translation>Synchronisierung nicht abgeschlossen: </translation>
    </message>
    <message>
        <source>%1 in, %2 out</source>
        <translation>%1 herein, %2 hinaus</translation>
    </message>
    <message>
        <source>, 1 conflict</source>
        <translation>, 1 Konflikt</translation>
    </message>
    <message>
        <source>, %1 conflicts</source>
        <translation>, %1 Konflikte</translation>
    </message>
    <message>
        <source>Sync stopped</source>
        <translation>Abgleich angehalten</translation>
    </message>
    <message>
        <source>Sync not finished</source>
        <translation>Abgleich nicht fertig</translation>
    </message>
    <message>
        <source>Sync Report</source>
        <translation>Sync-Bericht</translation>
    </message>
    <message>
        <source>Nothing was changed: the sync would remove %1 entries here and %2 on the server, more than half of one side.</source>
        <translation>Es wurde nichts geändert: Der Abgleich würde hier %1 und auf dem Server %2 Einträge entfernen, mehr als die Hälfte einer Seite.</translation>
    </message>
    <message>
        <source>Came here: </source>
        <translation>Hierher gekommen: </translation>
    </message>
    <message>
        <source>Went to the server: </source>
        <translation>Zum Server gegangen: </translation>
    </message>
    <message>
        <source>Nothing came or went.</source>
        <translation>Nichts kam oder ging.</translation>
    </message>
    <message>
        <source>Conflict kept: </source>
        <translation>Konflikt aufbewahrt: </translation>
    </message>
    <message>
        <source>Changed here and on the server: the server&apos;s version is kept as a copy beside yours. Go to shows the copy.</source>
        <translation>Hier und auf dem Server geändert: Die Fassung des Servers wird als Kopie neben Ihrer aufbewahrt. Gehe zu zeigt die Kopie.</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <source>Kept, as a change wins over a removal: </source>
        <translation>Behalten, da eine Änderung vor dem Entfernen geht: </translation>
    </message>
    <message>
        <source>Left for the next sync, as it was being changed here: </source>
        <translation>Für den nächsten Abgleich gelassen, da er hier gerade geändert wurde: </translation>
    </message>
    <message>
        <source>Skipped: </source>
        <translation>Übersprungen: </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source> The next sync goes on from here.</source>
        <translation> Der nächste Abgleich macht hier weiter.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>davsync::SyncRun</name>
    <message>
        <source>No sync account is set up yet: give the server&apos;s address and the user name.</source>
        <translation>Es ist noch kein Sync-Konto eingerichtet: Geben Sie die Adresse des Servers und den Benutzernamen an.</translation>
    </message>
    <message>
        <source>Finding the collections</source>
        <translation>Suche die Sammlungen</translation>
    </message>
    <message>
        <source>%1 added, %2 changed, %3 removed</source>
        <translation>%1 hinzugefügt, %2 geändert, %3 entfernt</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <translation>%1 mit %2</translation>
    </message>
    <message>
        <source>  Nothing was changed: the sync would remove %1 entries here and %2 on the server, more than half of one side. Allow it only if that is meant.</source>
        <translation>  Es wurde nichts geändert: Der Abgleich würde hier %1 und auf dem Server %2 Einträge entfernen, mehr als die Hälfte einer Seite. Erlauben Sie das nur, wenn es so gemeint ist.</translation>
    </message>
    <message>
        <source>  here: %1</source>
        <translation>  hier: %1</translation>
    </message>
    <message>
        <source>  on the server: %1</source>
        <translation>  auf dem Server: %1</translation>
    </message>
    <message>
        <source>  changed on both sides, the server&apos;s version kept as a copy: %1</source>
        <translation>  auf beiden Seiten geändert, die Fassung des Servers als Kopie behalten: %1</translation>
    </message>
    <message>
        <source>  kept, as the change wins over the removal: %1</source>
        <translation>  behalten, da die Änderung vor dem Entfernen geht: %1</translation>
    </message>
    <message>
        <source>  skipped: %1</source>
        <translation>  übersprungen: %1</translation>
    </message>
    <message>
        <source>  left for the next sync, as it was being changed here: %1</source>
        <translation>  für den nächsten Abgleich gelassen, da er hier gerade geändert wurde: %1</translation>
    </message>
    <message>
        <source>  not finished: %1 The next sync goes on from here.</source>
        <translation>  nicht fertig: %1 Der nächste Abgleich macht hier weiter.</translation>
    </message>
    <message>
        <source>The certificate %1 showed has the SHA-256 fingerprint %2. Trust it only if the server&apos;s owner confirms that fingerprint.</source>
        <translation>Das Zertifikat, das %1 zeigte, hat den SHA-256-Fingerabdruck %2. Vertrauen Sie ihm nur, wenn der Betreiber des Servers diesen Fingerabdruck bestätigt.</translation>
    </message>
    <message>
        <source>The collection %1 cannot hold the %2.</source>
        <translation>Die Sammlung %1 kann die Einträge des Moduls %2 nicht aufnehmen.</translation>
    </message>
    <message>
        <source>The account has no address book for the %1, and the server offers no place to make one.</source>
        <translation>Das Konto hat kein Adressbuch für das Modul %1, und der Server bietet keinen Ort, eines anzulegen.</translation>
    </message>
    <message>
        <source>The account has no calendar for the %1, and the server offers no place to make one.</source>
        <translation>Das Konto hat keinen Kalender für das Modul %1, und der Server bietet keinen Ort, einen anzulegen.</translation>
    </message>
</context>
<context>
    <name>davsync::TrustedCertificates</name>
    <message>
        <source>the server&apos;s name &quot;%1&quot; cannot name a file</source>
        <translation>der Servername „%1“ taugt nicht als Dateiname</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>editing::EntryCommands</name>
    <message>
        <source>Are you sure that you wish to remove this record?</source>
        <translation>Wollen Sie diesen Datensatz wirklich entfernen?</translation>
    </message>
    <message>
        <source>You must have at least one record!</source>
        <translation>Es muss mindestens ein Datensatz vorhanden sein!</translation>
    </message>
</context>
<context>
    <name>exchange::ExchangeCommands</name>
    <message>
        <source>vCard files (*.vcf *.vcard)</source>
        <translation>vCard-Dateien (*.vcf *.vcard)</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics *.ical)</source>
        <translation>iCalendar-Dateien (*.ics *.ical)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Address books, calendars and tables (*.vcf *.vcard *.ics *.ical *.csv *.txt)</source>
        <translation>Adressbücher, Kalender und Tabellen (*.vcf *.vcard *.ics *.ical *.csv *.txt)</translation>
    </message>
    <message>
        <source>No organizer database is open, so there is nothing to %1.</source>
        <translation>Es ist keine Organizer-Datenbank geöffnet, daher gibt es nichts zu %1.</translation>
    </message>
    <message>
        <source>adding</source>
        <translation>erstellen</translation>
    </message>
    <message>
        <source>changing</source>
        <translation>ändern</translation>
    </message>
    <message>
        <source>You are %1 an entry of the %2. Choose Save to keep it or Cancel to drop it, then %3 again.</source>
        <translation>Sie %1 gerade einen Eintrag im %2. Wählen Sie Speichern, um ihn zu behalten, oder Abbrechen, um ihn zu verwerfen, und dann erneut %3.</translation>
    </message>
    <message>
        <source>import</source>
        <translation>importieren</translation>
    </message>
    <message>
        <source>Import Entries</source>
        <translation>Einträge importieren</translation>
    </message>
    <message>
        <source>imported</source>
        <translation>importiert</translation>
    </message>
    <message>
        <source>export</source>
        <translation>exportieren</translation>
    </message>
    <message>
        <source>exported</source>
        <translation>exportiert</translation>
    </message>
    <message>
        <source>Export Entries</source>
        <translation>Einträge exportieren</translation>
    </message>
</context>
<context>
    <name>exchange::Export</name>
    <message>
        <source>The %1 cannot be exported to &quot;%2&quot;: %3.</source>
        <translation>%1 kann nicht nach „%2“ exportiert werden: %3.</translation>
    </message>
    <message>
        <source>The entries&apos; UIDs could not be kept in the organizer database &quot;%1&quot;: %2. A program that reads this file will take the entries of a later export for other ones.</source>
        <translation>Die UIDs der Einträge konnten nicht in der Organizer-Datenbank „%1“ gespeichert werden: %2. Ein Programm, das diese Datei liest, wird die Einträge eines späteren Exports für andere halten.</translation>
    </message>
    <message>
        <source>the settings are not a module</source>
        <translation>die Einstellungen sind kein Modul</translation>
    </message>
    <message>
        <source>%1 does not hold its entries (use %2 or csv)</source>
        <translation>%1 kann seine Einträge nicht aufnehmen (%2 oder csv verwenden)</translation>
    </message>
    <message>
        <source>that is the organizer database itself</source>
        <translation>das ist die Organizer-Datenbank selbst</translation>
    </message>
    <message>
        <source>the table %1 cannot be read</source>
        <translation>die Tabelle %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file cannot be written (%1)</source>
        <translation>die Datei kann nicht geschrieben werden (%1)</translation>
    </message>
</context>
<context>
    <name>exchange::ExportChooser</name>
    <message>
        <source>&amp;Phone/Address Book</source>
        <translation>&amp;Telefon-/Adressbuch</translation>
    </message>
    <message>
        <source>C&amp;alendar/Scheduler</source>
        <translation>&amp;Kalender/Terminplaner</translation>
    </message>
    <message>
        <source>&amp;Journal/Diary</source>
        <translation>&amp;Journal/Tagebuch</translation>
    </message>
    <message>
        <source>&amp;vCard (.vcf)</source>
        <translation>&amp;vCard (.vcf)</translation>
    </message>
    <message>
        <source>&amp;iCalendar (.ics)</source>
        <translation>&amp;iCalendar (.ics)</translation>
    </message>
    <message>
        <source>CS&amp;V (.csv)</source>
        <translation>CS&amp;V (.csv)</translation>
    </message>
    <message>
        <source>Export Entries</source>
        <translation>Einträge exportieren</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
</context>
<context>
    <name>exchange::Import</name>
    <message>
        <source>The file &quot;%1&quot; cannot be imported: %2.</source>
        <translation>Die Datei „%1“ kann nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>The entries of &quot;%1&quot; could not be added to the organizer database &quot;%2&quot;: %3. Nothing was added.</source>
        <translation>Die Einträge aus „%1“ konnten nicht zur Organizer-Datenbank „%2“ hinzugefügt werden: %3. Es wurde nichts hinzugefügt.</translation>
    </message>
    <message>
        <source>The entries of &quot;%1&quot; cannot be added: the organizer database &quot;%2&quot; did not pass its check of the whole file. Nothing was added.</source>
        <translation>Die Einträge aus „%1“ können nicht hinzugefügt werden: Die Organizer-Datenbank „%2“ hat die Prüfung der ganzen Datei nicht bestanden. Es wurde nichts hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>exchange::ImportReading</name>
    <message>
        <source>Reading &quot;%1&quot;...</source>
        <translation>„%1“ wird gelesen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import Entries</source>
        <translation>Einträge importieren</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read: %2.</source>
        <translation>Die Datei „%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
</context>
<context>
    <name>exchange::ImportSummaryWindow</name>
    <message>
        <source>&amp;Full List</source>
        <translation>&amp;Vollständige Liste</translation>
    </message>
    <message>
        <source>Import Summary</source>
        <translation>Importübersicht</translation>
    </message>
</context>
<context>
    <name>formats::Csv</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>it holds no header row</source>
        <translation>sie hat keine Kopfzeile</translation>
    </message>
    <message>
        <source>a quoted field is not closed (the file may be cut short)</source>
        <translation>ein Feld in Anführungszeichen wird nicht geschlossen (die Datei ist vielleicht abgeschnitten)</translation>
    </message>
    <message>
        <source>text follows the closing quote of a field</source>
        <translation>auf das schließende Anführungszeichen eines Feldes folgt Text</translation>
    </message>
    <message>
        <source>it is not a vCard, iCalendar or CSV file of organizer entries: its first line names no column the organizer knows (%1)</source>
        <translation>sie ist keine vCard-, iCalendar- oder CSV-Datei mit Organizer-Einträgen: ihre erste Zeile nennt keine Spalte, die der Organizer kennt (%1)</translation>
    </message>
    <message>
        <source>its columns fit the %1 and the %2 alike; name them as the organizer&apos;s own export does</source>
        <translation>ihre Spalten passen gleichermaßen zum Modul %1 und zum Modul %2; benennen Sie sie so, wie der Export des Organizers es tut</translation>
    </message>
    <message>
        <source>(a column without a name)</source>
        <translation>(eine Spalte ohne Namen)</translation>
    </message>
</context>
<context>
    <name>formats::Entries</name>
    <message>
        <source>it is a vCalendar 1.0 file, an older calendar format the organizer does not read (save it as iCalendar, version 2.0)</source>
        <translation>sie ist eine vCalendar-1.0-Datei, ein älteres Kalenderformat, das der Organizer nicht liest (speichern Sie sie als iCalendar, Version 2.0)</translation>
    </message>
    <message>
        <source>it is not a calendar (no BEGIN:VCALENDAR): its events are not inside a calendar</source>
        <translation>sie ist kein Kalender (kein BEGIN:VCALENDAR): ihre Termine stehen nicht in einem Kalender</translation>
    </message>
</context>
<context>
    <name>formats::InputFile</name>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>sie kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB, too large for a file of entries</source>
        <translation>sie ist größer als %1 MiB, zu groß für eine Datei mit Einträgen</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>das ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a binary file, not text</source>
        <translation>sie ist eine Binärdatei, kein Text</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>sie ist leer</translation>
    </message>
</context>
<context>
    <name>formats::Summary</name>
    <message>
        <source>record</source>
        <translation>Datensatz</translation>
    </message>
    <message>
        <source>card</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>journal entry</source>
        <translation>Tagebucheintrag</translation>
    </message>
    <message>
        <source>event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source> (line %1)</source>
        <translation> (Zeile %1)</translation>
    </message>
    <message>
        <source> keeps what fits; the whole text is in %1.</source>
        <translation> behält, was hineinpasst; der ganze Text steht in %1.</translation>
    </message>
    <message>
        <source> was cut to its limit (%1 left out).</source>
        <translation> wurde auf die zulässige Länge gekürzt (%1 weggelassen).</translation>
    </message>
    <message>
        <source>%1 character</source>
        <translation>%1 Zeichen</translation>
    </message>
    <message>
        <source>%1 characters</source>
        <translation>%1 Zeichen</translation>
    </message>
    <message>
        <source> (in the description)</source>
        <translation> (in der Beschreibung)</translation>
    </message>
    <message>
        <source>%1, by field: %2. For example:
</source>
        <translation>%1, nach Feld: %2. Zum Beispiel:
</translation>
    </message>
    <message>
        <source>%1 field</source>
        <translation>%1 Feld</translation>
    </message>
    <message>
        <source>%1 fields</source>
        <translation>%1 Felder</translation>
    </message>
    <message>
        <source>    ... and %1 more in the full list.
</source>
        <translation>    ... und %1 weitere in der vollständigen Liste.
</translation>
    </message>
    <message>
        <source>Phone/Address Book</source>
        <translation>Telefon-/Adressbuch</translation>
    </message>
    <message>
        <source>Calendar/Scheduler</source>
        <translation>Kalender/Terminplaner</translation>
    </message>
    <message>
        <source>Journal/Diary</source>
        <translation>Journal/Tagebuch</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Imported &quot;%1&quot;</source>
        <translation>„%1“ importiert</translation>
    </message>
    <message>
        <source>%1 entry added to the %2</source>
        <translation>%1 Eintrag zum %2 hinzugefügt</translation>
    </message>
    <message>
        <source>%1 entries added to the %2</source>
        <translation>%1 Einträge zum %2 hinzugefügt</translation>
    </message>
    <message>
        <source> and %1 to the %2</source>
        <translation> und %1 zum %2</translation>
    </message>
    <message>
        <source>nothing added</source>
        <translation>nichts hinzugefügt</translation>
    </message>
    <message>
        <source>%1 entry already here, skipped.
</source>
        <translation>%1 Eintrag schon vorhanden, übersprungen.
</translation>
    </message>
    <message>
        <source>%1 entries already here, skipped.
</source>
        <translation>%1 Einträge schon vorhanden, übersprungen.
</translation>
    </message>
    <message>
        <source>Skipped: %1.
</source>
        <translation>Übersprungen: %1.
</translation>
    </message>
    <message>
        <source>Shortened</source>
        <translation>Gekürzt</translation>
    </message>
    <message>
        <source>Kept as text, not as a date</source>
        <translation>Als Text behalten, nicht als Datum</translation>
    </message>
    <message>
        <source>Kept as lines of the notes: %1.
</source>
        <translation>Als Zeilen der Notizen behalten: %1.
</translation>
    </message>
    <message>
        <source>Not imported (the organizer has no place for them): %1.
</source>
        <translation>Nicht importiert (der Organizer hat keinen Platz dafür): %1.
</translation>
    </message>
    <message>
        <source>Not imported, as they could not be read: %1.
</source>
        <translation>Nicht importiert, da nicht lesbar: %1.
</translation>
    </message>
    <message>
        <source>Columns not imported (unknown names): </source>
        <translation>Nicht importierte Spalten (unbekannte Namen): </translation>
    </message>
    <message>
        <source>Exported the %1 to &quot;%2&quot; (%3): %4 written.
</source>
        <translation>%1 nach „%2“ exportiert (%3): %4 geschrieben.
</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation>%1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>%1 empty record</source>
        <translation>%1 leerer Datensatz</translation>
    </message>
    <message>
        <source>%1 empty records</source>
        <translation>%1 leere Datensätze</translation>
    </message>
    <message>
        <source>Kept as text, not as a date: %1
</source>
        <translation>Als Text behalten, nicht als Datum: %1
</translation>
    </message>
    <message>
        <source>Written as a journal entry (VJOURNAL), as it has no date: %1.
</source>
        <translation>Als Tagebucheintrag (VJOURNAL) geschrieben, da ohne Datum: %1.
</translation>
    </message>
    <message>
        <source>Written as a journal entry (VJOURNAL), as its date &quot;%2&quot; cannot be read as one: %1.
</source>
        <translation>Als Tagebucheintrag (VJOURNAL) geschrieben, da sein Datum „%2“ nicht als Datum lesbar ist: %1.
</translation>
    </message>
    <message>
        <source>%1 event</source>
        <translation>%1 Termin</translation>
    </message>
    <message>
        <source>%1 events</source>
        <translation>%1 Termine</translation>
    </message>
    <message>
        <source>%1 journal entry</source>
        <translation>%1 Tagebucheintrag</translation>
    </message>
    <message>
        <source>%1 journal entries</source>
        <translation>%1 Tagebucheinträge</translation>
    </message>
    <message>
        <source>%1 row</source>
        <translation>%1 Zeile</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <source>%1 card</source>
        <translation>%1 Karte</translation>
    </message>
    <message>
        <source>%1 cards</source>
        <translation>%1 Karten</translation>
    </message>
    <message>
        <source>%1 contact group</source>
        <translation>%1 Kontaktgruppe</translation>
    </message>
    <message>
        <source>%1 contact groups</source>
        <translation>%1 Kontaktgruppen</translation>
    </message>
    <message>
        <source>%1 to-do</source>
        <translation>%1 Aufgabe</translation>
    </message>
    <message>
        <source>%1 to-dos</source>
        <translation>%1 Aufgaben</translation>
    </message>
    <message>
        <source>%1 free/busy time (VFREEBUSY)</source>
        <translation>%1 Frei/Belegt-Zeit (VFREEBUSY)</translation>
    </message>
    <message>
        <source>%1 free/busy time (VFREEBUSY)s</source>
        <translation>%1 Frei/Belegt-Zeiten (VFREEBUSY)</translation>
    </message>
    <message>
        <source>%1 other calendar part</source>
        <translation>%1 anderer Kalenderteil</translation>
    </message>
    <message>
        <source>%1 other calendar parts</source>
        <translation>%1 andere Kalenderteile</translation>
    </message>
    <message>
        <source>it holds nothing the organizer keeps</source>
        <translation>nichts darin ist, was der Organizer aufnimmt</translation>
    </message>
    <message>
        <source>it holds no text</source>
        <translation>kein Text darin ist</translation>
    </message>
    <message>
        <source>the organizer keeps people, not groups</source>
        <translation>der Organizer Personen aufnimmt, keine Gruppen</translation>
    </message>
    <message>
        <source>the start date cannot be read</source>
        <translation>das Anfangsdatum nicht lesbar ist</translation>
    </message>
    <message>
        <source>the organizer keeps no to-do list</source>
        <translation>der Organizer keine Aufgabenliste führt</translation>
    </message>
    <message>
        <source>the organizer keeps no free/busy times</source>
        <translation>der Organizer keine Frei/Belegt-Zeiten führt</translation>
    </message>
    <message>
        <source>the organizer keeps only events and journal entries</source>
        <translation>der Organizer nur Termine und Tagebucheinträge aufnimmt</translation>
    </message>
    <message>
        <source>%1, as %2</source>
        <translation>%1, da %2</translation>
    </message>
</context>
<context>
    <name>help::HelpViewer</name>
    <message>
        <source>Kestrova 95 Help</source>
        <translation>Kestrova 95 Hilfe</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>The help file cannot be read.</source>
        <translation>Die Hilfedatei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The help file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Die Hilfedatei „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The help file was not found.</source>
        <translation>Die Hilfedatei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The help file &quot;%1&quot; was not found. The viewer looked for it in these places:</source>
        <translation>Die Hilfedatei „%1“ wurde nicht gefunden. Der Betrachter hat an diesen Stellen gesucht:</translation>
    </message>
</context>
<context>
    <name>kestrova-io</name>
    <message>
        <source>usage: kestrova-io import DIR FILE
       kestrova-io export DIR MODULE FORMAT FILE
       kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE]
                            [--certificate FILE] [--collection MODULE=PATH]...
                            [--allow-mass-delete]
       kestrova-io sync DIR --forget
  DIR     the folder that holds the organizer database (Kestrova.mdb)
  MODULE  phone, calendar or journal
  FORMAT  vcard (phone), ical (calendar, journal) or csv (any)
</source>
        <translation>Aufruf: kestrova-io import ORDNER DATEI
        kestrova-io export ORDNER MODUL FORMAT DATEI
        kestrova-io sync ORDNER [--url URL --user NAME] [--password-file DATEI]
                                [--certificate DATEI] [--collection MODUL=PFAD]...
                                [--allow-mass-delete]
        kestrova-io sync ORDNER --forget
  ORDNER  der Ordner mit der Organizer-Datenbank (Kestrova.mdb)
  MODUL   phone, calendar oder journal
  FORMAT  vcard (phone), ical (calendar, journal) oder csv (alle)
</translation>
    </message>
    <message>
        <source>kestrova-io: &quot;%1&quot; is not a module (use phone, calendar or journal)
</source>
        <translation>kestrova-io: „%1“ ist kein Modul (phone, calendar oder journal angeben)
</translation>
    </message>
    <message>
        <source>kestrova-io: &quot;%1&quot; is not a format (use vcard, ical or csv)
</source>
        <translation>kestrova-io: „%1“ ist kein Format (vcard, ical oder csv angeben)
</translation>
    </message>
    <message>
        <source>no password: give --password-file FILE or set KESTROVA_SYNC_PASSWORD</source>
        <translation>kein Passwort: --password-file DATEI angeben oder KESTROVA_SYNC_PASSWORD setzen</translation>
    </message>
    <message>
        <source>the password file &quot;%1&quot; cannot be read</source>
        <translation>die Passwortdatei „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the password file &quot;%1&quot; may be read or written by other users; make it private first (chmod 600)</source>
        <translation>die Passwortdatei „%1“ dürfen andere Benutzer lesen oder schreiben; machen Sie sie zuerst privat (chmod 600)</translation>
    </message>
    <message>
        <source>usage: kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE]
                         [--certificate FILE] [--collection MODULE=PATH]...
                         [--allow-mass-delete]
       kestrova-io sync DIR --forget
</source>
        <translation>Aufruf: kestrova-io sync ORDNER [--url URL --user NAME] [--password-file DATEI]
                                [--certificate DATEI] [--collection MODUL=PFAD]...
                                [--allow-mass-delete]
        kestrova-io sync ORDNER --forget
</translation>
    </message>
    <message>
        <source>kestrova-io: the sync account cannot be forgotten: %1
</source>
        <translation>kestrova-io: das Sync-Konto kann nicht vergessen werden: %1
</translation>
    </message>
    <message>
        <source>The sync account and the sync state are forgotten; the entries stay.
</source>
        <translation>Das Sync-Konto und der Sync-Stand sind vergessen; die Einträge bleiben.
</translation>
    </message>
    <message>
        <source>To trust it, keep that certificate in a file and give it with --certificate FILE.
</source>
        <translation>Um ihm zu vertrauen, legen Sie das Zertifikat in einer Datei ab und geben Sie sie mit --certificate DATEI an.
</translation>
    </message>
</context>
<context>
    <name>kestrova-newdb</name>
    <message>
        <source>usage: kestrova-newdb DIR [--sample]
</source>
        <translation>Aufruf: kestrova-newdb ORDNER [--sample]
</translation>
    </message>
    <message>
        <source>kestrova-newdb: %1 already exists; it was left as it was.
</source>
        <translation>kestrova-newdb: %1 gibt es schon; die Datei blieb, wie sie war.
</translation>
    </message>
    <message>
        <source>kestrova-newdb: could not copy %1: %2
</source>
        <translation>kestrova-newdb: %1 konnte nicht kopiert werden: %2
</translation>
    </message>
    <message>
        <source>Wrote %1 with sample entries
</source>
        <translation>%1 mit Beispieleinträgen geschrieben
</translation>
    </message>
    <message>
        <source>Wrote %1
</source>
        <translation>%1 geschrieben
</translation>
    </message>
</context>
<context>
    <name>mainwindow::KestrovaAbout</name>
    <message>
        <source>Kestrova 95 - About</source>
        <translation>Kestrova 95 - Info</translation>
    </message>
    <message>
        <source>Kestrova 95 - The Integrated Personal Organizer for Windows 95!</source>
        <translation>Kestrova 95 - Der integrierte persönliche Organizer für Windows 95!</translation>
    </message>
    <message>
        <source>Version 4.0 for Linux, built with Qt and SQLite.</source>
        <translation>Version 4.0 für Linux, gebaut mit Qt und SQLite.</translation>
    </message>
    <message>
        <source>Your entries stay in Kestrova.mdb in your organizer folder.</source>
        <translation>Ihre Einträge bleiben in Kestrova.mdb in Ihrem Organizer-Ordner.</translation>
    </message>
    <message>
        <source>Written by the Kestrova 95 developers.</source>
        <translation>Geschrieben von den Entwicklern von Kestrova 95.</translation>
    </message>
    <message>
        <source>Phone/Address Book, Calendar/Scheduler and Journal/Diary</source>
        <translation>Telefon-/Adressbuch, Kalender/Terminplaner und Journal/Tagebuch</translation>
    </message>
    <message>
        <source>in one place, kept safe on your own computer.</source>
        <translation>an einem Ort, sicher auf Ihrem eigenen Computer.</translation>
    </message>
    <message>
        <source>Press F1 in the organizer for help.</source>
        <translation>Drücken Sie F1 im Organizer für Hilfe.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>mainwindow::KestrovaLoad</name>
    <message>
        <source>Version 4.0</source>
        <translation>Version 4.0</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>The Integrated Personal Organizer!</source>
        <translation>Der integrierte persönliche Organizer!</translation>
    </message>
</context>
<context>
    <name>mainwindow::KestrovaMain</name>
    <message>
        <source>(Customizable):</source>
        <translation>(Anpassbar):</translation>
    </message>
    <message>
        <source>The settings could not be written to the organizer database file &quot;%1&quot;.</source>
        <translation>Die Einstellungen konnten nicht in die Organizer-Datenbankdatei „%1“ geschrieben werden.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Personal Info:</source>
        <translation>Persönliches:</translation>
    </message>
    <message>
        <source>First Name:</source>
        <translation>Vorname:</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Geburtstag:</translation>
    </message>
    <message>
        <source>Middle Name:</source>
        <translation>Zweitname:</translation>
    </message>
    <message>
        <source>Anniversary:</source>
        <translation>Jahrestag:</translation>
    </message>
    <message>
        <source>Last Name:</source>
        <translation>Nachname:</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Home Info:</source>
        <translation>Privat:</translation>
    </message>
    <message>
        <source>Business Info:</source>
        <translation>Geschäftlich:</translation>
    </message>
    <message>
        <source>Area Code:</source>
        <translation>Vorwahl:</translation>
    </message>
    <message>
        <source>Phone:</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>City:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>State:</source>
        <translation>Bundesland:</translation>
    </message>
    <message>
        <source>ZIP:</source>
        <translation>PLZ:</translation>
    </message>
    <message>
        <source>Home </source>
        <translation>Privat </translation>
    </message>
    <message>
        <source>Business </source>
        <translation>Geschäftlich </translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Notizen:</translation>
    </message>
    <message>
        <source>Home Notes</source>
        <translation>Private Notizen</translation>
    </message>
    <message>
        <source>Business Notes</source>
        <translation>Geschäftliche Notizen</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Uhrzeit:</translation>
    </message>
    <message>
        <source>Event:</source>
        <translation>Termin:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>With Who:</source>
        <translation>Mit wem:</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Entry:</source>
        <translation>Eintrag:</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>E&amp;xport...</source>
        <translation>E&amp;xportieren...</translation>
    </message>
    <message>
        <source>Sync &amp;Account...</source>
        <translation>Sync-&amp;Konto...</translation>
    </message>
    <message>
        <source>S&amp;ynchronize</source>
        <translation>S&amp;ynchronisieren</translation>
    </message>
    <message>
        <source>Sync &amp;Report...</source>
        <translation>Sync-Beric&amp;ht...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Backup/Restore Entries</source>
        <translation>Einträge &amp;sichern/wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>C&amp;ut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Entry</source>
        <translation>&amp;Eintrag</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Kestrova 95 Help</source>
        <translation>&amp;Hilfe zu Kestrova 95</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>CAPS</source>
        <translation>GROSS</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
</context>
<context>
    <name>mainwindow::SingleInstance</name>
    <message>
        <source>An organizer is already open on &quot;%1&quot;.</source>
        <translation>Ein Organizer ist bereits mit „%1“ geöffnet.</translation>
    </message>
    <message>
        <source> Its window has been brought forward.</source>
        <translation> Sein Fenster wurde nach vorn geholt.</translation>
    </message>
    <message>
        <source> It does not answer, so its window could not be brought forward; the file was not opened a second time.</source>
        <translation> Er antwortet nicht, daher konnte sein Fenster nicht nach vorn geholt werden; die Datei wurde kein zweites Mal geöffnet.</translation>
    </message>
</context>
<context>
    <name>mainwindow::StartUp</name>
    <message>
        <source> To start a new organizer there, run: kestrova-newdb &quot;%1&quot; (Kestrova 95 on the desktop menu makes one in ~/Kestrova by itself).</source>
        <translation> Um dort einen neuen Organizer anzulegen, führen Sie aus: kestrova-newdb &quot;%1&quot; (Kestrova 95 im Desktop-Menü legt selbst einen in ~/Kestrova an).</translation>
    </message>
</context>
<context>
    <name>mainwindow::TabChange</name>
    <message>
        <source>Search Mode</source>
        <translation>Suchmodus</translation>
    </message>
</context>
<context>
    <name>options::KestrovaCustom</name>
    <message>
        <source>Kestrova 95 Options</source>
        <translation>Kestrova 95 Optionen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Other Options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>Confirm Deletion of Records?</source>
        <translation>Löschen bestätigen?</translation>
    </message>
    <message>
        <source>Kestrova 95 Startup Module:</source>
        <translation>Modul beim Start:</translation>
    </message>
    <message>
        <source>Phone/Address Book</source>
        <translation>Telefon-/Adressbuch</translation>
    </message>
    <message>
        <source>Calendar/Scheduler</source>
        <translation>Kalender/Terminplaner</translation>
    </message>
    <message>
        <source>Journal/Diary</source>
        <translation>Journal/Tagebuch</translation>
    </message>
    <message>
        <source>Startup Module: </source>
        <translation>Modul beim Start: </translation>
    </message>
    <message>
        <source>Search Options</source>
        <translation>Suchoptionen</translation>
    </message>
    <message>
        <source>Choose Which Kestrova 95 Modules You Wish to Search:</source>
        <translation>Wählen Sie, welche Kestrova-95-Module Sie durchsuchen wollen:</translation>
    </message>
    <message>
        <source>Match Specific</source>
        <translation>Genau gleich</translation>
    </message>
    <message>
        <source>Match Containing</source>
        <translation>Enthält den Text</translation>
    </message>
    <message>
        <source>Search </source>
        <translation>Durchsuchen: </translation>
    </message>
    <message>
        <source>Custom Field Options</source>
        <translation>Optionen für eigene Felder</translation>
    </message>
    <message>
        <source>Custom Field Names:</source>
        <translation>Feldnamen:</translation>
    </message>
    <message>
        <source>Phone/Address Book - 1:</source>
        <translation>Telefon-/Adressbuch - 1:</translation>
    </message>
    <message>
        <source>Phone/Address Book - 2:</source>
        <translation>Telefon-/Adressbuch - 2:</translation>
    </message>
    <message>
        <source>Calendar/Scheduler:</source>
        <translation>Kalender/Terminplaner:</translation>
    </message>
    <message>
        <source>Journal/Diary:</source>
        <translation>Journal/Tagebuch:</translation>
    </message>
    <message>
        <source>Custom Field Name, </source>
        <translation>Name des eigenen Felds, </translation>
    </message>
</context>
<context>
    <name>printing::KestrovaPrint</name>
    <message>
        <source>Kestrova 95 Print Screen</source>
        <translation>Kestrova 95 Drucken</translation>
    </message>
    <message>
        <source>Print From:</source>
        <translation>Drucken aus:</translation>
    </message>
    <message>
        <source>Phone/Address Book</source>
        <translation>Telefon-/Adressbuch</translation>
    </message>
    <message>
        <source>Calendar/Scheduler</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Journal/Diary</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Print to:</source>
        <translation>Drucken auf:</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
</context>
<context>
    <name>printing::PrintCommand</name>
    <message>
        <source>printed</source>
        <translation>gedruckt</translation>
    </message>
</context>
<context>
    <name>printing::ReportDefinition</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>expected &quot;keyword: value&quot; but found %1</source>
        <translation>erwartet wurde „Schlüsselwort: Wert“, gefunden wurde %1</translation>
    </message>
    <message>
        <source>a second title (the first is on line %1)</source>
        <translation>ein zweiter Titel (der erste steht in Zeile %1)</translation>
    </message>
    <message>
        <source>the title is empty</source>
        <translation>der Titel ist leer</translation>
    </message>
    <message>
        <source>a second table (the first is on line %1)</source>
        <translation>eine zweite Tabelle (die erste steht in Zeile %1)</translation>
    </message>
    <message>
        <source>the table Config holds the settings and cannot be reported (use Phone, Planner or Journal)</source>
        <translation>die Tabelle Config enthält die Einstellungen und kann nicht in einen Bericht aufgenommen werden (verwenden Sie Phone, Planner oder Journal)</translation>
    </message>
    <message>
        <source>unknown table %1 (use Phone, Planner or Journal)</source>
        <translation>unbekannte Tabelle %1 (verwenden Sie Phone, Planner oder Journal)</translation>
    </message>
    <message>
        <source>a second records line (the first is on line %1)</source>
        <translation>eine zweite records-Zeile (die erste steht in Zeile %1)</translation>
    </message>
    <message>
        <source>records must be &quot;marked&quot; or &quot;all&quot;, not %1</source>
        <translation>records muss „marked“ oder „all“ sein, nicht %1</translation>
    </message>
    <message>
        <source>a second layout (the first is on line %1)</source>
        <translation>ein zweites Layout (das erste steht in Zeile %1)</translation>
    </message>
    <message>
        <source>layout must be &quot;full&quot; or &quot;list&quot;, not %1</source>
        <translation>layout muss „full“ oder „list“ sein, nicht %1</translation>
    </message>
    <message>
        <source>the heading is empty</source>
        <translation>die Überschrift ist leer</translation>
    </message>
    <message>
        <source>the field name is missing</source>
        <translation>der Feldname fehlt</translation>
    </message>
    <message>
        <source>a field name is missing next to &quot;+&quot;</source>
        <translation>neben „+“ fehlt ein Feldname</translation>
    </message>
    <message>
        <source>the label after &quot;=&quot; is empty</source>
        <translation>die Beschriftung nach „=“ ist leer</translation>
    </message>
    <message>
        <source>a keyword is missing before &quot;:&quot;</source>
        <translation>vor „:“ fehlt ein Schlüsselwort</translation>
    </message>
    <message>
        <source>unknown keyword %1 (use title, table, records, layout, heading or field)</source>
        <translation>unbekanntes Schlüsselwort %1 (verwenden Sie title, table, records, layout, heading oder field)</translation>
    </message>
    <message>
        <source>the title is missing (add a line such as &quot;title: Phone/Address Book&quot;)</source>
        <translation>der Titel fehlt (fügen Sie eine Zeile wie „title: Telefonliste“ hinzu)</translation>
    </message>
    <message>
        <source>the table is missing (add a line such as &quot;table: Phone&quot;)</source>
        <translation>die Tabelle fehlt (fügen Sie eine Zeile wie „table: Phone“ hinzu)</translation>
    </message>
    <message>
        <source>no fields are listed (add lines such as &quot;field: FName = First Name&quot;)</source>
        <translation>es sind keine Felder aufgeführt (fügen Sie Zeilen wie „field: FName = Vorname“ hinzu)</translation>
    </message>
    <message>
        <source>a list shows no headings (each field is a column); leave the heading out or use &quot;layout: full&quot;</source>
        <translation>eine Liste zeigt keine Überschriften (jedes Feld ist eine Spalte); lassen Sie die Überschrift weg oder verwenden Sie „layout: full“</translation>
    </message>
    <message>
        <source>unknown field %1 in the table %2</source>
        <translation>unbekanntes Feld %1 in der Tabelle %2</translation>
    </message>
    <message>
        <source>%1 stands for the caption of a custom field, and this line shows none</source>
        <translation>%1 steht für die Beschriftung eines eigenen Feldes, und diese Zeile zeigt keines</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>sie ist keine Datei</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it is too large to be a report file</source>
        <translation>sie ist zu groß für eine Berichtsdatei</translation>
    </message>
</context>
<context>
    <name>printing::ReportDocument</name>
    <message>
        <source>There are no marked entries to print.</source>
        <translation>Es gibt keine markierten Einträge zum Drucken.</translation>
    </message>
    <message>
        <source>There are no entries to print.</source>
        <translation>Es gibt keine Einträge zum Drucken.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigenes Feld</translation>
    </message>
</context>
<context>
    <name>printing::ReportEngine</name>
    <message>
        <source>The report file &quot;%1&quot; cannot be printed: no printer is available. Choose Screen to see the report; from there it can be saved as a PDF file.</source>
        <translation>Die Berichtsdatei „%1“ kann nicht gedruckt werden: Es ist kein Drucker verfügbar. Wählen Sie Vorschau, um den Bericht zu sehen; von dort lässt er sich als PDF-Datei speichern.</translation>
    </message>
    <message>
        <source>The report file &quot;%1&quot; could not be printed on the printer &quot;%2&quot;.</source>
        <translation>Die Berichtsdatei „%1“ konnte nicht auf dem Drucker „%2“ gedruckt werden.</translation>
    </message>
    <message>
        <source>The report file &quot;%1&quot; cannot be used: %2.</source>
        <translation>Die Berichtsdatei „%1“ ist nicht verwendbar: %2.</translation>
    </message>
    <message>
        <source>The report file &quot;%1&quot; cannot be run: %2.</source>
        <translation>Die Berichtsdatei „%1“ kann nicht ausgeführt werden: %2.</translation>
    </message>
    <message>
        <source>The report file &quot;%1&quot; cannot be run: %2 is not a destination (use 1 for the printer or 0 for the screen).</source>
        <translation>Die Berichtsdatei „%1“ kann nicht ausgeführt werden: %2 ist kein Ziel (1 für den Drucker oder 0 für die Vorschau angeben).</translation>
    </message>
</context>
<context>
    <name>printing::ReportPages</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>The PDF file &quot;%1&quot; cannot be written.</source>
        <translation>Die PDF-Datei „%1“ kann nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>printing::ReportPreview</name>
    <message>
        <source>Kestrova 95 Report - </source>
        <translation>Kestrova 95 Bericht - </translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Als PDF speichern...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Save Report as PDF</source>
        <translation>Bericht als PDF speichern</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Report pages</source>
        <translation>Berichtsseiten</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Reading the entries</source>
        <translation>Die Einträge werden gelesen</translation>
    </message>
    <message>
        <source>Laying out the pages</source>
        <translation>Die Seiten werden gesetzt</translation>
    </message>
    <message>
        <source>%1... %2 of %3</source>
        <translation>%1... %2 von %3</translation>
    </message>
    <message>
        <source>1 page</source>
        <translation>1 Seite</translation>
    </message>
    <message>
        <source>%1 pages</source>
        <translation>%1 Seiten</translation>
    </message>
    <message>
        <source>Stopped: the first %1 entries, on %2, are shown.</source>
        <translation>Angehalten: Die ersten %1 Einträge auf %2 werden gezeigt.</translation>
    </message>
    <message>
        <source>Saving the pages</source>
        <translation>Die Seiten werden gespeichert</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Gespeichert.</translation>
    </message>
    <message>
        <source>Saving stopped: no file was written.</source>
        <translation>Speichern angehalten: Es wurde keine Datei geschrieben.</translation>
    </message>
</context>
<context>
    <name>printing::ReportPrinting</name>
    <message>
        <source>Kestrova 95 Printing - </source>
        <translation>Kestrova 95 Druck - </translation>
    </message>
    <message>
        <source>Printing &quot;%1&quot;...</source>
        <translation>„%1“ wird gedruckt...</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Printing the pages...</source>
        <translation>Die Seiten werden gedruckt...</translation>
    </message>
    <message>
        <source>Laying out the pages...</source>
        <translation>Die Seiten werden gesetzt...</translation>
    </message>
    <message>
        <source>The report file &quot;%1&quot; could not be printed on the printer &quot;%2&quot;.</source>
        <translation>Die Berichtsdatei „%1“ konnte nicht auf dem Drucker „%2“ gedruckt werden.</translation>
    </message>
</context>
<context>
    <name>printing::ReportRecords</name>
    <message>
        <source>the organizer database file &quot;%1&quot; does not exist</source>
        <translation>die Organizer-Datenbankdatei „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>the organizer database file &quot;%1&quot; cannot be used: %2</source>
        <translation>die Organizer-Datenbankdatei „%1“ ist nicht verwendbar: %2</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>sie ist nicht geöffnet</translation>
    </message>
    <message>
        <source>the organizer database file &quot;%1&quot; cannot be read</source>
        <translation>die Organizer-Datenbankdatei „%1“ ist nicht lesbar</translation>
    </message>
</context>
<context>
    <name>search::SearchFields</name>
    <message>
        <source>Phone/Address Book - </source>
        <translation>Telefon-/Adressbuch - </translation>
    </message>
    <message>
        <source>Phone/Address Book - Home Info, </source>
        <translation>Telefon-/Adressbuch - Privat, </translation>
    </message>
    <message>
        <source>Phone/Address Book - Business Info, </source>
        <translation>Telefon-/Adressbuch - Geschäftlich, </translation>
    </message>
    <message>
        <source>Calendar/Scheduler - </source>
        <translation>Kalender/Terminplaner - </translation>
    </message>
    <message>
        <source>Journal/Diary - </source>
        <translation>Journal/Tagebuch - </translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Middle Name</source>
        <translation>Zweitname</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Jahrestag</translation>
    </message>
    <message>
        <source>Area Code</source>
        <translation>Vorwahl</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesland</translation>
    </message>
    <message>
        <source>ZIP Code</source>
        <translation>Postleitzahl</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>With Who</source>
        <translation>Mit wem</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
</context>
<context>
    <name>search::SearchTab</name>
    <message>
        <source>&amp;Go to Selected Entry</source>
        <translation>&amp;Zum Eintrag gehen</translation>
    </message>
    <message>
        <source>&amp;Edit Selected Entry</source>
        <translation>Eintrag &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Search Options</source>
        <translation>Suchoptionen</translation>
    </message>
    <message>
        <source>Choose Which Kestrova 95 Modules You Wish to Search:</source>
        <translation>Wählen Sie, welche Kestrova-95-Module Sie durchsuchen wollen:</translation>
    </message>
    <message>
        <source>Match Specific</source>
        <translation>Genau gleich</translation>
    </message>
    <message>
        <source>Match Containing</source>
        <translation>Enthält den Text</translation>
    </message>
    <message>
        <source>Search Phrase:</source>
        <translation>Suchbegriff:</translation>
    </message>
    <message>
        <source>Search Phrase</source>
        <translation>Suchbegriff</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Text Found:</source>
        <translation>Gefundener Text:</translation>
    </message>
    <message>
        <source>Text Found</source>
        <translation>Gefundener Text</translation>
    </message>
    <message>
        <source>Location of Selected Record:</source>
        <translation>Fundort des Eintrags:</translation>
    </message>
    <message>
        <source>You need to select a search method!</source>
        <translation>Sie müssen eine Suchmethode wählen!</translation>
    </message>
    <message>
        <source>You need to select a Kestrova 95 module to search!</source>
        <translation>Sie müssen ein Kestrova-95-Modul zum Durchsuchen wählen!</translation>
    </message>
    <message>
        <source>You need to type in a search string!</source>
        <translation>Sie müssen einen Suchbegriff eingeben!</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Anhalten</translation>
    </message>
</context>
<context>
    <name>ui::MainState</name>
    <message>
        <source>Checking the organizer file before saving...</source>
        <translation>Die Organizer-Datei wird vor dem Speichern geprüft...</translation>
    </message>
    <message>
        <source>The organizer database file &quot;%1&quot; is no longer in use, so nothing was %2.</source>
        <translation>Die Organizer-Datenbankdatei „%1“ wird nicht mehr verwendet, daher wurde nichts %2.</translation>
    </message>
    <message>
        <source>This entry was removed by another program while you changed it. Add what you typed as a new entry?</source>
        <translation>Dieser Eintrag wurde von einem anderen Programm entfernt, während Sie ihn geändert haben. Das Eingegebene als neuen Eintrag hinzufügen?</translation>
    </message>
    <message numerus="yes">
        <source>%n Records</source>
        <translation>
            <numerusform>%n Datensatz</numerusform>
            <numerusform>%n Datensätze</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::Module</name>
    <message>
        <source>Phone/Address Book</source>
        <translation>Telefon-/Adressbuch</translation>
    </message>
    <message>
        <source>Calendar/Scheduler</source>
        <translation>Kalender/Terminplaner</translation>
    </message>
    <message>
        <source>Journal/Diary</source>
        <translation>Journal/Tagebuch</translation>
    </message>
</context>
<context>
    <name>ui::RecordNavigator</name>
    <message>
        <source>First record</source>
        <translation>Erster Datensatz</translation>
    </message>
    <message>
        <source>Previous record</source>
        <translation>Vorheriger Datensatz</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Nächster Datensatz</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Letzter Datensatz</translation>
    </message>
</context>
<context>
    <name>ui::StoreMessages</name>
    <message>
        <source>it is locked by another program</source>
        <translation>sie ist von einem anderen Programm gesperrt</translation>
    </message>
    <message>
        <source>it is not an organizer database file</source>
        <translation>sie ist keine Organizer-Datenbankdatei</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>sie kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>sie ist schreibgeschützt</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>sie existiert nicht</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>sie ist keine Datei</translation>
    </message>
    <message>
        <source>it has not passed its check yet</source>
        <translation>sie hat ihre Prüfung noch nicht bestanden</translation>
    </message>
    <message>
        <source>the table %1 is missing</source>
        <translation>die Tabelle %1 fehlt</translation>
    </message>
    <message>
        <source>the field %1 of the table %2 is missing</source>
        <translation>das Feld %1 der Tabelle %2 fehlt</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is read-only, so changes could not be saved</source>
        <translation>ihr Ordner „%1“ ist schreibgeschützt, daher konnten Änderungen nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The organizer database file &quot;%1&quot; cannot be used: %2.</source>
        <translation>Die Organizer-Datenbankdatei „%1“ ist nicht verwendbar: %2.</translation>
    </message>
    <message>
        <source>The organizer database file &quot;%1&quot; cannot be written: %2.</source>
        <translation>Die Organizer-Datenbankdatei „%1“ kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The entry being changed was removed from the organizer database file &quot;%1&quot; by another program.</source>
        <translation>Der Eintrag, der gerade geändert wurde, wurde von einem anderen Programm aus der Organizer-Datenbankdatei „%1“ entfernt.</translation>
    </message>
</context>
<context>
    <name>ui::Toolkit</name>
    <message>
        <source>Kestrova 95 Error Message</source>
        <translation>Kestrova 95 Fehlermeldung</translation>
    </message>
    <message>
        <source>Kestrova 95 Confirmation</source>
        <translation>Kestrova 95 Bestätigung</translation>
    </message>
</context>
</TS>
