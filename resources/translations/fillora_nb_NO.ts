<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>MainWindow</name>
    <message>
        <source>Filloraing...</source>
        <translation>Fillora arbeider...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Markør-
størrelse</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranse</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Åpne...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Åpne en eksisterende fil</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Lagre maske</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Lagre masken på disk</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Last inn maske</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Last inn en maske fra disk</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lagre</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Lagre bildet</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Lagre som...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Lagre bildet med et nytt navn</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Lukk dette bildet</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Avslutt</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Avslutt programmet</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Kopier til utklippstavlen</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Kopier bildet til utklippstavlen</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Lim inn fra utklippstavlen</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Last inn bildet fra utklippstavlen</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Tøm listen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Angre</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Angre den siste handlingen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Gjør om</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Gjør om den sist angrede handlingen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Innstillinger</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Endrer de generelle programinnstillingene</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Fjern utvalget</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Fjern donorområdet</translation>
    </message>
    <message>
        <source>Fillora</source>
        <translation>Fillora</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Start restaureringen</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Slett</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom inn</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Normal visning</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom ut</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Tilpass til vinduet</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Om</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Vis informasjon om programmet</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Lik oss på Facebook</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Følg oss på Twitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjelp</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Vis hjelp for programmet</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Velkommen</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Vis programmets velkomstvindu</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Viskelær</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Visk ut markeringer</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Donorområde</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Markør</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Mal over det uønskede objektet</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Hjelpelinjer</translation>
    </message>
    <message>
        <source>Place lines to guide the filloraing process</source>
        <translation>Plasser linjer som styrer Fillora under utfyllingen</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Fjern hjelpelinjer</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Fjern alle hjelpelinjer</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Tryllestav</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Lar deg merke et område av bildet ut fra fargen.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Lager et frihåndsutvalg</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Polygonlasso</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Lager et polygonutvalg.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Flytt bildet</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fil</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Nylige filer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Rediger</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vis</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Vis originalen</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Åpne bilde</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Kan ikke lese filen %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Filen er lastet inn</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Bildet er endret.
Vil du lagre endringene?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nei</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Lagre som</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Kan ikke skrive filen %1.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Filen er lagret</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Kan ikke lese bilde fra utklippstavlen.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Åpne maske</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Masken har ikke samme størrelse som bildet.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Tom maske</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Kvalitet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Programspråk</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Innstillinger</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Vis ved oppstart</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abonner</translation>
    </message>
    <message>
        <source>Join our newsletter to stay tuned about news, discounts and freebies.</source>
        <translation>Meld deg på nyhetsbrevet vårt og hold deg oppdatert om nyheter, rabatter og gratistilbud.</translation>
    </message>
    <message>
        <source>Your Email:</source>
        <translation>Din e-postadresse:</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Lik oss på Facebook</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Følg oss på Twitter</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Velkommen</translation>
    </message>
    <message>
        <source>Empty email</source>
        <translation>E-postadressen er tom</translation>
    </message>
</context>
</TS>
