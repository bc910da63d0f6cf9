<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Abbrevwheel</name>
    <message>
        <source>The pick size must be 3 to 10.</source>
        <translation>La taille du choix doit être de 3 à 10.</translation>
    </message>
    <message>
        <source>A pick-%1 wheel can have at most %2 power numbers.</source>
        <translation>Une roue de choix %1 compte au plus %2 numéros Power.</translation>
    </message>
    <message>
        <source>An abbreviated pick-%1 wheel needs %2 to %3 numbers.</source>
        <translation>Une roue abrégée de choix %1 demande de %2 à %3 numéros.</translation>
    </message>
    <message>
        <source>Every number may be picked only once.</source>
        <translation>Chaque numéro ne peut être choisi qu’une fois.</translation>
    </message>
    <message>
        <source>Numbers must be 0 to 99.</source>
        <translation>Les numéros doivent aller de 0 à 99.</translation>
    </message>
    <message>
        <source>The guarantee &quot;t if m&quot; needs 2 &lt;= t &lt;= m &lt;= %1.</source>
        <translation>La garantie « t si m » demande 2 &lt;= t &lt;= m &lt;= %1.</translation>
    </message>
    <message>
        <source>With %1 power numbers a ticket holds only %2 other numbers, fewer than %3.</source>
        <translation>Avec %1 numéros Power, un billet ne contient que %2 autres numéros, moins que %3.</translation>
    </message>
    <message>
        <source>There are only %1 numbers besides the power numbers, fewer than %2.</source>
        <translation>Il n’y a que %1 numéros en plus des numéros Power, moins que %2.</translation>
    </message>
    <message>
        <source>Too many numbers for a pick-%1 wheel.</source>
        <translation>Trop de numéros pour une roue de choix %1.</translation>
    </message>
    <message>
        <source>This guarantee is too large to search: %1.</source>
        <translation>Cette garantie est trop grande pour la recherche : %1.</translation>
    </message>
    <message>
        <source>The top of the number range must be 0 to 99.</source>
        <translation>Le haut de la plage de numéros doit être de 0 à 99.</translation>
    </message>
    <message>
        <source>A ticket of the start wheel must hold %1 different numbers besides the power numbers.</source>
        <translation>Un billet de la roue de départ doit contenir %1 numéros différents en plus des numéros Power.</translation>
    </message>
    <message>
        <source>The thread count cannot be negative.</source>
        <translation>Le nombre de fils d’exécution ne peut pas être négatif.</translation>
    </message>
</context>
<context>
    <name>Backtestreports</name>
    <message>
        <source>ZKVR Version: </source>
        <translation>ZKVR Version : </translation>
    </message>
    <message>
        <source>Totals (%1 Drawings)</source>
        <translation>Totaux (%1 tirages)</translation>
    </message>
    <message>
        <source>Pick-%1 %2.</source>
        <translation>Choix-%1 %2.</translation>
    </message>
</context>
<context>
    <name>Checkreports</name>
    <message>
        <source>KVRX Wincheck Results </source>
        <translation>KVRX Résultats de la vérification </translation>
    </message>
    <message>
        <source>KVRX Wincheck Winning Tickets </source>
        <translation>KVRX Billets gagnants de la vérification </translation>
    </message>
    <message>
        <source>ZKVR Version: </source>
        <translation>ZKVR Version : </translation>
    </message>
    <message>
        <source>Pick-%1 Filtered Wheel %2 in %3 combinations</source>
        <translation>Roue filtrée choix-%1 %2 en %3 combinaisons</translation>
    </message>
    <message>
        <source>Pick-%1 %2.</source>
        <translation>Choix-%1 %2.</translation>
    </message>
    <message>
        <source>Your %1 Numbers</source>
        <translation>Vos %1 numéros</translation>
    </message>
    <message>
        <source>Numbers Tested</source>
        <translation>Numéros vérifiés</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Win #</source>
        <translation>Gain no</translation>
    </message>
    <message>
        <source>Ticket Number</source>
        <translation>No de billet</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>Bons numéros</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Combinaisons</translation>
    </message>
</context>
<context>
    <name>DavUtils</name>
    <message>
        <source>Failed to write with error code=%1 (%2)</source>
        <translation>Échec de l’écriture, code d’erreur=%1 (%2)</translation>
    </message>
</context>
<context>
    <name>DavutilsUi</name>
    <message>
        <source>Don&apos;t show this message again
 </source>
        <translation>Ne plus afficher ce message
 </translation>
    </message>
</context>
<context>
    <name>Desktopopen</name>
    <message>
        <source>web browser</source>
        <translation>navigateur Web</translation>
    </message>
    <message>
        <source>file manager</source>
        <translation>gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>No %1 opened %2.

Copy the address into a browser to visit it.</source>
        <translation>Aucun %1 n’a ouvert %2.

Copiez l’adresse dans un navigateur pour la visiter.</translation>
    </message>
    <message>
        <source>No %1 opened the folder of %2.</source>
        <translation>Aucun %1 n’a ouvert le dossier de %2.</translation>
    </message>
    <message>
        <source>No %1 opened %2.

Open the file from your file manager or with a program of your choice.</source>
        <translation>Aucun %1 n’a ouvert %2.

Ouvrez le fichier depuis votre gestionnaire de fichiers ou avec le programme de votre choix.</translation>
    </message>
    <message>
        <source>Not Opened</source>
        <translation>Non ouvert</translation>
    </message>
</context>
<context>
    <name>Historyedit</name>
    <message>
        <source>%1 is outside the years 1950 to 2077.</source>
        <translation>%1 est hors des années 1950 à 2077.</translation>
    </message>
    <message>
        <source>The date</source>
        <translation>La date</translation>
    </message>
    <message>
        <source>%1 is before the game&apos;s first drawing date.</source>
        <translation>%1 précède la date du premier tirage du jeu.</translation>
    </message>
    <message>
        <source>%1 numbers where %2 are drawn.</source>
        <translation>%1 numéros alors que %2 sont tirés.</translation>
    </message>
    <message>
        <source>%1 is drawn twice.</source>
        <translation>%1 est tiré deux fois.</translation>
    </message>
    <message>
        <source>the results change the drawing of %1 that the history holds; it was left as it was</source>
        <translation>les résultats changent le tirage du %1 que l’historique contient; il est resté tel quel</translation>
    </message>
    <message>
        <source>the results lack %1 of the drawings the history holds (the first of %2); it was left as it was</source>
        <translation>il manque aux résultats %1 des tirages de l’historique (le premier du %2); il est resté tel quel</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 holds no drawing of %2 in a form this program knows.</source>
        <translation>%1 ne contient aucun tirage de %2 sous une forme connue de ce programme.</translation>
    </message>
    <message>
        <source>%1 has other numbers (%2) than another file gives (%3); neither is added.</source>
        <translation>%1 a d’autres numéros (%2) qu’un autre fichier (%3); aucun n’est ajouté.</translation>
    </message>
</context>
<context>
    <name>Historyfind</name>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>NO Lotto</source>
        <translation>AUCUNE loterie</translation>
    </message>
    <message>
        <source>Click to Select this file</source>
        <translation>Cliquez pour choisir ce fichier</translation>
    </message>
    <message>
        <source>Click to set NO LOTTO SELECTED</source>
        <translation>Cliquez pour n’avoir AUCUNE LOTERIE CHOISIE</translation>
    </message>
    <message>
        <source>The history file for this favorite is missing.
Please select a different favorite or run
the updater to get the file back.</source>
        <translation>Le fichier d’historique de ce favori manque.
Choisissez un autre favori ou lancez
la mise à jour pour récupérer le fichier.</translation>
    </message>
    <message>
        <source>Verify File Deletion</source>
        <translation>Confirmer la suppression du fichier</translation>
    </message>
    <message>
        <source>Confirm deletion of file %1

Deleted files can be recovered using Drawfetch.</source>
        <translation>Confirmez la suppression du fichier %1

Drawfetch peut récupérer les fichiers supprimés.</translation>
    </message>
    <message>
        <source>

Favorites are removed when the file is deleted.</source>
        <translation>

Les favoris sont retirés quand le fichier est supprimé.</translation>
    </message>
    <message>
        <source>

OK to delete file?</source>
        <translation>

Supprimer le fichier?</translation>
    </message>
    <message>
        <source>Select History File - </source>
        <translation>Choisir le fichier d’historique - </translation>
    </message>
</context>
<context>
    <name>Hitchart</name>
    <message>
        <source>No prizes in this range</source>
        <translation>Aucun lot dans cette plage</translation>
    </message>
    <message>
        <source>%1 drawings per bar</source>
        <translation>%1 tirages par barre</translation>
    </message>
</context>
<context>
    <name>Indexreports</name>
    <message>
        <source>Numbers </source>
        <translation>Numéros </translation>
    </message>
    <message>
        <source>No Power </source>
        <translation>Sans Power </translation>
    </message>
    <message>
        <source>%1 Power </source>
        <translation>%1 Power </translation>
    </message>
    <message>
        <source>Saved Wheel Index</source>
        <translation>Index des roues enregistrées</translation>
    </message>
    <message>
        <source>Full Wheel Index</source>
        <translation>Index des roues complètes</translation>
    </message>
    <message>
        <source>Pick-%1 Full Wheel Index</source>
        <translation>Index des roues complètes choix-%1</translation>
    </message>
    <message>
        <source>All Saved Wheels</source>
        <translation>Toutes les roues enregistrées</translation>
    </message>
    <message>
        <source>Pick-%1 Saved Wheels</source>
        <translation>Roues enregistrées choix-%1</translation>
    </message>
    <message>
        <source>KVRX </source>
        <translation>KVRX </translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Enregistrée</translation>
    </message>
    <message>
        <source>BS</source>
        <translation>TM</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>Nos</translation>
    </message>
    <message>
        <source>PW</source>
        <translation>PW</translation>
    </message>
    <message>
        <source>PS</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Combinaisons</translation>
    </message>
    <message>
        <source>%1#&apos;s </source>
        <translation>%1 nos </translation>
    </message>
</context>
<context>
    <name>Odds</name>
    <message>
        <source>This wheel is too large to count against every drawing of the game.</source>
        <translation>Cette roue est trop grande pour être comptée sur tous les tirages du jeu.</translation>
    </message>
</context>
<context>
    <name>Print</name>
    <message>
        <source>No file was chosen for the PDF file.</source>
        <translation>Aucun fichier n’a été choisi pour le PDF.</translation>
    </message>
    <message>
        <source>The PDF file was not written completely.</source>
        <translation>Le fichier PDF n’a pas été écrit en entier.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2</source>
        <translation>Le fichier « %1 » n’a pas pu être écrit : %2</translation>
    </message>
    <message>
        <source>The print job could not be prepared: %1</source>
        <translation>La tâche d’impression n’a pas pu être préparée : %1</translation>
    </message>
    <message>
        <source>The margins leave no room to print on the page.</source>
        <translation>Les marges ne laissent aucune place pour imprimer sur la page.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; could not start printing.</source>
        <translation>L’imprimante « %1 » n’a pas pu commencer l’impression.</translation>
    </message>
    <message>
        <source>Printing did not complete.</source>
        <translation>L’impression n’a pas abouti.</translation>
    </message>
    <message>
        <source>Another report is being printed; wait until it is done.</source>
        <translation>Un autre rapport est en cours d’impression; attendez qu’il soit terminé.</translation>
    </message>
    <message>
        <source>There is no page %1 to print: the report has %2 pages.</source>
        <translation>Il n’y a pas de page %1 à imprimer : le rapport a %2 pages.</translation>
    </message>
    <message>
        <source>The printer did not take page %1.</source>
        <translation>L’imprimante n’a pas accepté la page %1.</translation>
    </message>
    <message>
        <source>The printing system could not be reached (&quot;%1&quot;: %2).</source>
        <translation>Le système d’impression est injoignable (« %1 » : %2).</translation>
    </message>
    <message>
        <source>The printing system did not take the job for &quot;%1&quot;.</source>
        <translation>Le système d’impression n’a pas accepté la tâche pour « %1 ».</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; did not take the job: %2</source>
        <translation>L’imprimante « %1 » n’a pas accepté la tâche : %2</translation>
    </message>
    <message>
        <source>exit status %1</source>
        <translation>code de sortie %1</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>environ %1 h %2 min restantes</translation>
    </message>
    <message>
        <source>about %1 min %2 s left</source>
        <translation>environ %1 min %2 s restantes</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>environ %1 s restantes</translation>
    </message>
    <message>
        <source>%1 of %2 pages</source>
        <translation>%1 pages sur %2</translation>
    </message>
</context>
<context>
    <name>Printengine</name>
    <message>
        <source>Page %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>Printed: %1</source>
        <translation>Imprimé le : %1</translation>
    </message>
</context>
<context>
    <name>Printsettings</name>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source> Bold</source>
        <translation> gras</translation>
    </message>
    <message>
        <source> Italic</source>
        <translation> italique</translation>
    </message>
    <message>
        <source> Strikeout</source>
        <translation> barré</translation>
    </message>
    <message>
        <source> Underline</source>
        <translation> souligné</translation>
    </message>
    <message>
        <source>%1 %2 pt%3 %4</source>
        <translation>%1 %2 pt%3 %4</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Print to PDF File</source>
        <translation>Imprimer dans un fichier PDF</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 of %2 pages</source>
        <translation>%1 pages sur %2</translation>
    </message>
    <message>
        <source>%1 written to
%2</source>
        <translation>%1 écrit dans
%2</translation>
    </message>
    <message>
        <source>%1 prepared for the printer</source>
        <translation>%1 préparé pour l’imprimante</translation>
    </message>
</context>
<context>
    <name>TAbbrevForm</name>
    <message>
        <source>Abbreviated Wheel</source>
        <translation>Roue abrégée</translation>
    </message>
    <message>
        <source>Pick-%1 wheel of your %2 numbers%3: %4</source>
        <translation>Roue choix-%1 de vos %2 numéros%3 : %4</translation>
    </message>
    <message>
        <source> (the first %1 power numbers, in every ticket)</source>
        <translation> (les %1 premiers numéros Power, dans chaque billet)</translation>
    </message>
    <message>
        <source>Guarantee: at least</source>
        <translation>Garantie : au moins</translation>
    </message>
    <message>
        <source>right in one ticket if</source>
        <translation>bons dans un billet si</translation>
    </message>
    <message>
        <source>drawn numbers are among your other numbers</source>
        <translation>numéros tirés sont parmi vos autres numéros</translation>
    </message>
    <message>
        <source>drawn numbers are among yours</source>
        <translation>numéros tirés sont parmi les vôtres</translation>
    </message>
    <message>
        <source>Search for at most</source>
        <translation>Chercher au plus</translation>
    </message>
    <message>
        <source>Seed</source>
        <translation>Germe</translation>
    </message>
    <message>
        <source>For each count of drawn numbers among yours: the fewest numbers the best ticket matches, and how the best ticket&apos;s matches spread over all drawings.</source>
        <translation>Pour chaque nombre de numéros tirés parmi les vôtres : le moins de numéros que le meilleur billet trouve, et la répartition des bons numéros du meilleur billet sur tous les tirages.</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Faire</translation>
    </message>
    <message>
        <source>Search for a small wheel with this guarantee.</source>
        <translation>Chercher une petite roue avec cette garantie.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop the search and keep the best wheel found.</source>
        <translation>Arrêter la recherche et garder la meilleure roue trouvée.</translation>
    </message>
    <message>
        <source>View Wheel</source>
        <translation>Afficher la roue</translation>
    </message>
    <message>
        <source>View, save, print or test-drive the wheel.</source>
        <translation>Afficher, enregistrer, imprimer ou essayer la roue.</translation>
    </message>
    <message>
        <source>Odds</source>
        <translation>Probabilités</translation>
    </message>
    <message>
        <source>The exact odds of the wheel against every drawing of a game, beside random tickets.</source>
        <translation>Les probabilités exactes de la roue sur tous les tirages d’un jeu, à côté de billets au hasard.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Size found: %1   Lower bound: %2   Time: %3 s</source>
        <translation>Taille trouvée : %1   Borne inférieure : %2   Temps : %3 s</translation>
    </message>
    <message>
        <source>Lower bound: %1 tickets (%2). The full wheel has %3.</source>
        <translation>Borne inférieure : %1 billets (%2). La roue complète en a %3.</translation>
    </message>
    <message>
        <source>Schönheim bound</source>
        <translation>borne de Schönheim</translation>
    </message>
    <message>
        <source>counting bound</source>
        <translation>borne de dénombrement</translation>
    </message>
    <message>
        <source>   (stopped)</source>
        <translation>   (arrêtée)</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Bons</translation>
    </message>
    <message>
        <source>Least</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Match %1</source>
        <translation>%1 bons</translation>
    </message>
    <message>
        <source>too many drawings to count</source>
        <translation>trop de tirages pour compter</translation>
    </message>
    <message>
        <source>Guaranteed Matches</source>
        <translation>Correspondances garanties</translation>
    </message>
    <message>
        <source>%1 in %2 combinations. %3</source>
        <translation>%1 en %2 combinaisons. %3</translation>
    </message>
    <message>
        <source>Guarantee verified: </source>
        <translation>Garantie vérifiée : </translation>
    </message>
    <message>
        <source>Guarantee not verified: </source>
        <translation>Garantie non vérifiée : </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>With a move limit, the same seed and threads make the same wheel again.</source>
        <translation>Avec une limite de coups, le même germe et les mêmes fils refont la même roue.</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Searches running side by side; one per core uses the whole processor.</source>
        <translation>Recherches menées côte à côte; une par cœur utilise tout le processeur.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Moves of each search before it ends. With a limit the same seed and threads make the same wheel on any computer, provided the time does not run out first.</source>
        <translation>Coups de chaque recherche avant qu’elle s’arrête. Avec une limite, le même germe et les mêmes fils font la même roue sur tout ordinateur, pourvu que le temps ne s’écoule pas avant.</translation>
    </message>
    <message>
        <source>Threads</source>
        <translation>Fils</translation>
    </message>
    <message>
        <source>Move limit</source>
        <translation>Limite de coups</translation>
    </message>
    <message>
        <source>Search on from the best known wheel</source>
        <translation>Poursuivre la recherche à partir de la meilleure roue connue</translation>
    </message>
    <message>
        <source>Off: the best wheel the program knows (a construction or the catalogue) is answered at once, without a search.</source>
        <translation>Décoché : la meilleure roue que le programme connaît (une construction ou le catalogue) est donnée tout de suite, sans recherche.</translation>
    </message>
    <message>
        <source>Made %1.</source>
        <translation>Faite %1.</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Calcul en cours...</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Tessaro</source>
        <translation>À propos de Tessaro</translation>
    </message>
    <message>
        <source>Tessaro™</source>
        <translation>Tessaro™</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version : </translation>
    </message>
    <message>
        <source>Released: </source>
        <translation>Publiée le : </translation>
    </message>
    <message>
        <source>Web site</source>
        <translation>Site Web</translation>
    </message>
    <message>
        <source>Program Folder</source>
        <translation>Dossier du programme</translation>
    </message>
    <message>
        <source>Program: %1
Click to explore folder.</source>
        <translation>Programme : %1
Cliquez pour ouvrir le dossier.</translation>
    </message>
    <message>
        <source>Data Folder</source>
        <translation>Dossier des données</translation>
    </message>
    <message>
        <source>Data: %1
Click to put this folder location on the clipboard and explore folder.</source>
        <translation>Données : %1
Cliquez pour copier l’emplacement de ce dossier dans le presse-papiers et l’ouvrir.</translation>
    </message>
    <message>
        <source>Data: </source>
        <translation>Données : </translation>
    </message>
    <message>
        <source>Qvh Files Folder</source>
        <translation>Dossier des fichiers Qvh</translation>
    </message>
    <message>
        <source>Location of Quorvex History Files currently selected: %1. 
Click to Explore.</source>
        <translation>Emplacement des fichiers d’historique Quorvex choisi : %1. 
Cliquez pour l’ouvrir.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TAddDrawingForm</name>
    <message>
        <source>Add Drawing - %1</source>
        <translation>Ajouter un tirage - %1</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Date :</translation>
    </message>
    <message>
        <source>drawings on %1%2</source>
        <translation>tirages le %1%2</translation>
    </message>
    <message>
        <source> (as in the history)</source>
        <translation> (selon l’historique)</translation>
    </message>
    <message>
        <source>drawing days unknown</source>
        <translation>jours de tirage inconnus</translation>
    </message>
    <message>
        <source>Last drawing held: %1; %2.</source>
        <translation>Dernier tirage tenu : %1; %2.</translation>
    </message>
    <message>
        <source>The history holds no drawing yet; %1.</source>
        <translation>L’historique ne contient encore aucun tirage; %1.</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>Powerball</source>
        <translation>Powerball</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Complémentaire</translation>
    </message>
    <message>
        <source>&amp;Numbers (%1 of %2-%3):</source>
        <translation>&amp;Numéros (%1 parmi %2-%3) :</translation>
    </message>
    <message>
        <source>%1 (%2 of %3-%4):</source>
        <translation>%1 (%2 parmi %3-%4) :</translation>
    </message>
    <message>
        <source>Click the numbers drawn, or type them.</source>
        <translation>Cliquez sur les numéros tirés, ou tapez-les.</translation>
    </message>
    <message>
        <source>Click a number for the main numbers; right-click or Shift-click for the %1. Or type them.</source>
        <translation>Cliquez sur un numéro pour les numéros principaux; clic droit ou Maj-clic pour le %1. Ou tapez-les.</translation>
    </message>
    <message>
        <source>All %1 bonus numbers are chosen; click one to take it away.</source>
        <translation>Les %1 numéros complémentaires sont choisis; cliquez sur l’un d’eux pour le retirer.</translation>
    </message>
    <message>
        <source>All %1 numbers are chosen; click one to take it away.</source>
        <translation>Les %1 numéros sont choisis; cliquez sur l’un d’eux pour le retirer.</translation>
    </message>
    <message>
        <source>Type whole numbers separated by blanks or commas.</source>
        <translation>Tapez des nombres entiers séparés par des espaces ou des virgules.</translation>
    </message>
</context>
<context>
    <name>TBaseData</name>
    <message>
        <source>Your settings could not be saved to %1:
%2</source>
        <translation>Vos réglages n’ont pas pu être enregistrés dans %1 :
%2</translation>
    </message>
</context>
<context>
    <name>TExportForm</name>
    <message>
        <source>Export Wheel</source>
        <translation>Exporter la roue</translation>
    </message>
    <message>
        <source>Adjust these settings to control the layout of the exported text file.</source>
        <translation>Ces réglages règlent la mise en page du fichier texte exporté.</translation>
    </message>
    <message>
        <source>Include Page Headings on each page.</source>
        <translation>Inclure un en-tête sur chaque page.</translation>
    </message>
    <message>
        <source>Print heading information on each page - based on lines per page below.</source>
        <translation>Imprimer l’en-tête sur chaque page, selon le nombre de lignes par page ci-dessous.</translation>
    </message>
    <message>
        <source>Include Your Numbers on First page.</source>
        <translation>Inclure vos numéros sur la première page.</translation>
    </message>
    <message>
        <source>Print the numbers used in this wheel on the first page below the heading.</source>
        <translation>Imprimer les numéros de cette roue sur la première page, sous l’en-tête.</translation>
    </message>
    <message>
        <source>Include Form Feed Code at end of each page.</source>
        <translation>Inclure un saut de page à la fin de chaque page.</translation>
    </message>
    <message>
        <source>This will cause a form feed code to be inserted in the document whenever the line count matches the Lines Per Page setting below. On some printers this will cause the current page to be ejected and a new page started.</source>
        <translation>Insère un saut de page dans le document chaque fois que le nombre de lignes atteint le réglage Lignes par page ci-dessous. Sur certaines imprimantes, la page en cours sort et une nouvelle commence.</translation>
    </message>
    <message>
        <source>Include Multiple Combinations on each line.</source>
        <translation>Inclure plusieurs combinaisons par ligne.</translation>
    </message>
    <message>
        <source>Will include as many columns as will fit based on the Maximum Line Length setting below. Would be best if you intend to print the document.</source>
        <translation>Met autant de colonnes que la longueur de ligne maximale ci-dessous le permet. Conseillé si vous comptez imprimer le document.</translation>
    </message>
    <message>
        <source>Include Combination Numbers.</source>
        <translation>Inclure le numéro des combinaisons.</translation>
    </message>
    <message>
        <source>Each combination would be preceded by its numeric index.</source>
        <translation>Chaque combinaison est précédée de son numéro d’ordre.</translation>
    </message>
    <message>
        <source>Include Combination Sums.</source>
        <translation>Inclure la somme des combinaisons.</translation>
    </message>
    <message>
        <source>The sum of the numbers in each combination will show in parentheses at the right of each combination.</source>
        <translation>La somme des numéros de chaque combinaison paraît entre parenthèses à sa droite.</translation>
    </message>
    <message>
        <source>Show the exported text in the text editor</source>
        <translation>Afficher le texte exporté dans l’éditeur de texte</translation>
    </message>
    <message>
        <source>Opens the finished file in the desktop&apos;s text editor.</source>
        <translation>Ouvre le fichier terminé dans l’éditeur de texte du bureau.</translation>
    </message>
    <message>
        <source>Separate numbers in each combination with a:</source>
        <translation>Séparer les numéros de chaque combinaison par :</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>Virgule</translation>
    </message>
    <message>
        <source>Dash</source>
        <translation>Tiret</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tabulation</translation>
    </message>
    <message>
        <source>End each line with:</source>
        <translation>Terminer chaque ligne par :</translation>
    </message>
    <message>
        <source>LF (Linux, macOS)</source>
        <translation>LF (Linux, macOS)</translation>
    </message>
    <message>
        <source>CR LF (Windows)</source>
        <translation>CR LF (Windows)</translation>
    </message>
    <message>
        <source>For a file that is read or printed on Windows.</source>
        <translation>Pour un fichier lu ou imprimé sous Windows.</translation>
    </message>
    <message>
        <source>Maximum Line Length (characters):</source>
        <translation>Longueur de ligne maximale (caractères) :</translation>
    </message>
    <message>
        <source>This is ignored unless Multiple Combinations is checked above.</source>
        <translation>Ignoré sauf si Plusieurs combinaisons est coché ci-dessus.</translation>
    </message>
    <message>
        <source>Left margin/Indent (spaces):</source>
        <translation>Marge gauche/retrait (espaces) :</translation>
    </message>
    <message>
        <source>This many spaces will be inserted at the start of each line. If printing multiple columns per line, this number of spaces would be subtracted from the Maximum Line Length setting before calculating how many columns will fit on each line.</source>
        <translation>Ce nombre d’espaces est inséré au début de chaque ligne. Avec plusieurs colonnes par ligne, il est soustrait de la longueur de ligne maximale avant de calculer combien de colonnes tiennent sur chaque ligne.</translation>
    </message>
    <message>
        <source>Lines Per Page:</source>
        <translation>Lignes par page :</translation>
    </message>
    <message>
        <source>This is ignored if Page Headings and Form Feed are both unchecked. If set to zero, page headings will only be included on the first page.</source>
        <translation>Ignoré si En-têtes et Saut de page sont tous deux décochés. À zéro, l’en-tête ne paraît que sur la première page.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Tessaro Help</source>
        <translation>Aide de Tessaro</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Mots à chercher</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Rechercher</translation>
    </message>
</context>
<context>
    <name>TImportResultsForm</name>
    <message>
        <source>Import Results - %1</source>
        <translation>Importer des résultats - %1</translation>
    </message>
    <message>
        <source>%1 holds %2 drawings, the last of %3.</source>
        <translation>%1 contient %2 tirages, le dernier du %3.</translation>
    </message>
    <message>
        <source>Drawing or row</source>
        <translation>Tirage ou ligne</translation>
    </message>
    <message>
        <source>Numbers or reason</source>
        <translation>Numéros ou raison</translation>
    </message>
    <message>
        <source>lotto649-1982-2025.csv line 0000</source>
        <translation>lotto649-1982-2025.csv ligne 0000</translation>
    </message>
    <message>
        <source>Choose the results files to read (CSV or text).</source>
        <translation>Choisissez les fichiers de résultats à lire (CSV ou texte).</translation>
    </message>
    <message>
        <source>&amp;Choose Files...</source>
        <translation>&amp;Choisir les fichiers…</translation>
    </message>
    <message>
        <source>&amp;Add Drawings</source>
        <translation>&amp;Ajouter les tirages</translation>
    </message>
    <message>
        <source>Import Results</source>
        <translation>Importer des résultats</translation>
    </message>
    <message>
        <source>Results files (*.csv *.txt *.CSV *.TXT);;All files (*)</source>
        <translation>Fichiers de résultats (*.csv *.txt *.CSV *.TXT);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>New drawings</source>
        <translation>Nouveaux tirages</translation>
    </message>
    <message>
        <source>Drawings that differ from the history</source>
        <translation>Tirages qui diffèrent de l’historique</translation>
    </message>
    <message>
        <source>Faulty rows, left out</source>
        <translation>Lignes fautives, écartées</translation>
    </message>
    <message>
        <source>%1 line %2</source>
        <translation>%1 ligne %2</translation>
    </message>
    <message>
        <source>Drawings the history already holds</source>
        <translation>Tirages que l’historique contient déjà</translation>
    </message>
    <message>
        <source>The files hold no drawing the history lacks.</source>
        <translation>Les fichiers ne contiennent aucun tirage qui manque à l’historique.</translation>
    </message>
    <message numerus="yes">
        <source>The results give other numbers for %n drawing(s) the history holds, so nothing will be written: the history keeps every drawing it holds.</source>
        <translation>
            <numerusform>Les résultats donnent d’autres numéros pour %n tirage de l’historique; rien ne sera donc écrit : l’historique garde tous ses tirages.</numerusform>
            <numerusform>Les résultats donnent d’autres numéros pour %n tirages de l’historique; rien ne sera donc écrit : l’historique garde tous ses tirages.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new drawing(s), %1 to %2, will be added; %3 the history already holds%4.</source>
        <translation>
            <numerusform>%n nouveau tirage, du %1 au %2, sera ajouté; %3 déjà dans l’historique%4.</numerusform>
            <numerusform>%n nouveaux tirages, du %1 au %2, seront ajoutés; %3 déjà dans l’historique%4.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n faulty row(s) are left out</source>
        <translation>
            <numerusform>; %n ligne fautive est écartée</numerusform>
            <numerusform>; %n lignes fautives sont écartées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TKvrMainForm</name>
    <message>
        <source>Quorvex </source>
        <translation>Quorvex </translation>
    </message>
    <message>
        <source>Unable to create configuration file. Program cannot proceed.</source>
        <translation>Impossible de créer le fichier de configuration. Le programme ne peut pas continuer.</translation>
    </message>
    <message>
        <source>Pick Size:</source>
        <translation>Taille du choix :</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Verrouillé</translation>
    </message>
    <message>
        <source>Select History File</source>
        <translation>Choisir le fichier d’historique</translation>
    </message>
    <message>
        <source>Select history file</source>
        <translation>Choisir le fichier d’historique</translation>
    </message>
    <message>
        <source>Make Wheel</source>
        <translation>Faire la roue</translation>
    </message>
    <message>
        <source>Full Wheels </source>
        <translation>Roues complètes </translation>
    </message>
    <message>
        <source>Saved Wheels  </source>
        <translation>Roues enregistrées  </translation>
    </message>
    <message>
        <source>&amp;Print Index</source>
        <translation>&amp;Imprimer l’index</translation>
    </message>
    <message>
        <source>Print Full Wheel Index</source>
        <translation>Imprimer l’index des roues complètes</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open Wheel…</source>
        <translation>&amp;Ouvrir une roue…</translation>
    </message>
    <message>
        <source>Recent &amp;Wheels</source>
        <translation>&amp;Roues récentes</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;Help Contents</source>
        <translation>Sommaire de l’&amp;aide</translation>
    </message>
    <message>
        <source>&amp;See What&apos;s New</source>
        <translation>&amp;Voir les nouveautés</translation>
    </message>
    <message>
        <source>Check for Upgrade</source>
        <translation>Chercher une mise à niveau</translation>
    </message>
    <message>
        <source>Check for Message from Quorvex</source>
        <translation>Chercher un message de Quorvex</translation>
    </message>
    <message>
        <source>Browse Past Messages</source>
        <translation>Parcourir les anciens messages</translation>
    </message>
    <message>
        <source>Go to Quorvex Web site</source>
        <translation>Aller au site Web de Quorvex</translation>
    </message>
    <message>
        <source>About Tessaro</source>
        <translation>À propos de Tessaro</translation>
    </message>
    <message>
        <source>The wheel file &quot;%1&quot; is no longer there.</source>
        <translation>Le fichier de roue « %1 » n’existe plus.</translation>
    </message>
    <message>
        <source>No Recent Wheels</source>
        <translation>Aucune roue récente</translation>
    </message>
    <message>
        <source>Clear Recent Wheels</source>
        <translation>Effacer les roues récentes</translation>
    </message>
    <message>
        <source> Release Notes</source>
        <translation> – Notes de version</translation>
    </message>
    <message>
        <source>This is %1 build %2. Use Help - Check for Upgrade to see if a newer version is available.</source>
        <translation>Ceci est %1, version %2. Utilisez Aide - Chercher une mise à niveau pour savoir si une version plus récente est offerte.</translation>
    </message>
    <message>
        <source>No Lotto Selected</source>
        <translation>Aucune loterie choisie</translation>
    </message>
    <message>
        <source>The history folder %1 holds no lottery histories yet.</source>
        <translation>Le dossier d’historique %1 ne contient encore aucun historique de loterie.</translation>
    </message>
    <message>
        <source>Drawfetch can fill it now from the drawing results that come with Tessaro (Powerball, Mega Millions and Lotto 6/49). Without histories you can still make wheels, but not check them against past drawings.

Start Drawfetch now?</source>
        <translation>Drawfetch peut le remplir maintenant avec les résultats de tirages fournis avec Tessaro (Powerball, Mega Millions et Lotto 6/49). Sans historique, vous pouvez faire des roues, mais pas les vérifier sur les tirages passés.

Lancer Drawfetch maintenant?</translation>
    </message>
    <message>
        <source>Win Info</source>
        <translation>Gains garantis</translation>
    </message>
    <message>
        <source>Change Drawing Range</source>
        <translation>Changer la plage de tirages</translation>
    </message>
    <message>
        <source>Add Drawing...</source>
        <translation>Ajouter un tirage…</translation>
    </message>
    <message>
        <source>Import Results...</source>
        <translation>Importer des résultats…</translation>
    </message>
    <message>
        <source>Last drawing: %1</source>
        <translation>Dernier tirage : %1</translation>
    </message>
    <message>
        <source>%1 draws on %2.</source>
        <translation>%1 : tirages le %2.</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1, %2 overdue:&lt;/b&gt; &lt;a href=&quot;add&quot;&gt;Add&lt;/a&gt; | &lt;a href=&quot;import&quot;&gt;Import&lt;/a&gt;%3</source>
        <translation>&lt;b&gt;%1, %2 en retard :&lt;/b&gt; &lt;a href=&quot;add&quot;&gt;Ajouter&lt;/a&gt; | &lt;a href=&quot;import&quot;&gt;Importer&lt;/a&gt;%3</translation>
    </message>
    <message>
        <source> | &lt;a href=&quot;fetch&quot;&gt;Fetch&lt;/a&gt;</source>
        <translation> | &lt;a href=&quot;fetch&quot;&gt;Télécharger&lt;/a&gt;</translation>
    </message>
    <message>
        <source> %1 drawing%2 since the last one held should be out by now: Add types one in, Import reads results files%3.</source>
        <translation> %1 tirage%2 tenu depuis le dernier de l’historique devrait être paru : Ajouter en saisit un, Importer lit des fichiers de résultats%3.</translation>
    </message>
    <message>
        <source>, Fetch runs the history updater for the game</source>
        <translation>, Télécharger lance la mise à jour de l’historique du jeu</translation>
    </message>
</context>
<context>
    <name>TListWins</name>
    <message>
        <source>Winning Tickets</source>
        <translation>Billets gagnants</translation>
    </message>
    <message>
        <source>Your %1 Wheeled Numbers:</source>
        <translation>Vos %1 numéros en roue :</translation>
    </message>
    <message>
        <source>Winning Numbers Tested:</source>
        <translation>Numéros gagnants vérifiés :</translation>
    </message>
    <message>
        <source>Win #%</source>
        <translation>Gain no%</translation>
    </message>
    <message>
        <source>Ticket Number%</source>
        <translation>No de billet%</translation>
    </message>
    <message>
        <source>Matched%</source>
        <translation>Bons numéros%</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Win-Check Winning Tickets</source>
        <translation>Billets gagnants de la vérification</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TNumRangeForm</name>
    <message>
        <source>Set Number Range</source>
        <translation>Plage de numéros</translation>
    </message>
    <message>
        <source>Lowest Number:</source>
        <translation>Numéro le plus bas :</translation>
    </message>
    <message>
        <source>Highest Number:</source>
        <translation>Numéro le plus haut :</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TNumberTestForm</name>
    <message>
        <source>Number Test</source>
        <translation>Essai des numéros</translation>
    </message>
    <message>
        <source>Pick-%1 %2.</source>
        <translation>Choix-%1 %2.</translation>
    </message>
    <message>
        <source>Your %1 numbers:</source>
        <translation>Vos %1 numéros :</translation>
    </message>
    <message>
        <source>History:</source>
        <translation>Historique :</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No Lotto Selected</source>
        <translation>Aucune loterie choisie</translation>
    </message>
    <message>
        <source>No results are available without selecting a history first.</source>
        <translation>Aucun résultat sans choisir d’abord un historique.</translation>
    </message>
</context>
<context>
    <name>TOddsForm</name>
    <message>
        <source>Odds of This Wheel</source>
        <translation>Probabilités de cette roue</translation>
    </message>
    <message>
        <source>%1 — %2 tickets</source>
        <translation>%1 — %2 billets</translation>
    </message>
    <message>
        <source>Other rules</source>
        <translation>Autres règles</translation>
    </message>
    <message>
        <source>Bonus number</source>
        <translation>Numéro complémentaire</translation>
    </message>
    <message>
        <source>Game:</source>
        <translation>Jeu :</translation>
    </message>
    <message>
        <source>Numbers 1 to</source>
        <translation>Numéros de 1 à</translation>
    </message>
    <message>
        <source>Drawn</source>
        <translation>Tirés</translation>
    </message>
    <message>
        <source>Power ball 1 to</source>
        <translation>Powerball de 1 à</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Count the odds again for the game shown.</source>
        <translation>Recompter les probabilités pour le jeu affiché.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Type a prize amount in the Amount column to see the expected return.</source>
        <translation>Tapez un montant de lot dans la colonne Montant pour voir le rendement espéré.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Counting every possible drawing …</source>
        <translation>Compte de tous les tirages possibles…</translation>
    </message>
    <message>
        <source>Stopped; the figures below are those of the last count.</source>
        <translation>Arrêté; les chiffres ci-dessous sont ceux du dernier compte.</translation>
    </message>
    <message>
        <source>%1 possible drawings of %2 counted%3.</source>
        <translation>%1 tirages possibles du %2 comptés%3.</translation>
    </message>
    <message>
        <source> (full wheel, in closed form)</source>
        <translation> (roue complète, par formule)</translation>
    </message>
    <message>
        <source>Type the prize amounts in the Amount column to see the expected return.</source>
        <translation>Tapez les montants des lots dans la colonne Montant pour voir le rendement espéré.</translation>
    </message>
    <message>
        <source>Expected return per drawing: %1 for the wheel, %2 for random tickets; per ticket %3 and %4.</source>
        <translation>Rendement espéré par tirage : %1 pour la roue, %2 pour des billets au hasard; par billet %3 et %4.</translation>
    </message>
    <message>
        <source>Odds</source>
        <translation>Probabilités</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Show Splash Screen on Startup</source>
        <translation>Afficher l’écran d’accueil au démarrage</translation>
    </message>
    <message>
        <source>Shows About box when program starts.</source>
        <translation>Affiche la fenêtre À propos au démarrage du programme.</translation>
    </message>
    <message>
        <source>Automatically check for upgrades</source>
        <translation>Chercher automatiquement les mises à niveau</translation>
    </message>
    <message>
        <source>Check for upgrades when program starts. (Requires an Internet connection).</source>
        <translation>Chercher les mises à niveau au démarrage du programme (demande une connexion Internet).</translation>
    </message>
    <message>
        <source>Check for News from Quorvex</source>
        <translation>Chercher les nouvelles de Quorvex</translation>
    </message>
    <message>
        <source>Check for important message from Quorvex when program starts.</source>
        <translation>Chercher un message important de Quorvex au démarrage du programme.</translation>
    </message>
    <message>
        <source>History Files Location:</source>
        <translation>Emplacement des fichiers d’historique :</translation>
    </message>
    <message>
        <source>Click here to change the folder where Quorvex History files are to be found -- normally ~/mt.
The history updater and the other programs of the suite installed there use the same folder.</source>
        <translation>Cliquez ici pour changer le dossier des fichiers d’historique Quorvex -- d’ordinaire ~/mt.
La mise à jour de l’historique et les autres programmes de la suite qui y sont installés utilisent le même dossier.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Select History Files Directory</source>
        <translation>Choisir le dossier des fichiers d’historique</translation>
    </message>
    <message>
        <source>Selected History Files Folder, %1, does not contain any history files (*.qvh). Please choose a different folder.</source>
        <translation>Le dossier choisi, %1, ne contient aucun fichier d’historique (*.qvh). Choisissez un autre dossier.</translation>
    </message>
</context>
<context>
    <name>TPickNumbers</name>
    <message>
        <source>Enter Your Numbers to Wheel</source>
        <translation>Entrez vos numéros à mettre en roue</translation>
    </message>
    <message>
        <source>Selected Odd/Even Numbers</source>
        <translation>Numéros impairs/pairs choisis</translation>
    </message>
    <message>
        <source>Fill  With ...</source>
        <translation>Remplir avec…</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Test Numbers</source>
        <translation>Essayer les numéros</translation>
    </message>
    <message>
        <source>Make Wheel</source>
        <translation>Faire la roue</translation>
    </message>
    <message>
        <source>Make a smaller wheel of these numbers with a proven guarantee.</source>
        <translation>Faire une roue plus petite de ces numéros, avec une garantie prouvée.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Picked numbers</source>
        <translation>Numéros choisis</translation>
    </message>
    <message>
        <source>%1 of %1</source>
        <translation>%1 sur %1</translation>
    </message>
    <message>
        <source>You haven&apos;t selected enough numbers to use this option.</source>
        <translation>Vous n’avez pas choisi assez de numéros pour cette option.</translation>
    </message>
    <message>
        <source>Click here to test your set of numbers against past drawings.</source>
        <translation>Cliquez ici pour essayer vos numéros sur les tirages passés.</translation>
    </message>
    <message>
        <source>Number %1, %2. Arrow keys, Home and End move; Space picks or removes.</source>
        <translation>Numéro %1, %2. Les flèches, Début et Fin déplacent; Espace choisit ou retire.</translation>
    </message>
    <message>
        <source>picked</source>
        <translation>choisi</translation>
    </message>
    <message>
        <source>not picked</source>
        <translation>non choisi</translation>
    </message>
    <message>
        <source>You haven&apos;t selected enough Numbers.</source>
        <translation>Vous n’avez pas choisi assez de numéros.</translation>
    </message>
    <message>
        <source>You have not picked enough numbers.</source>
        <translation>Vous n’avez pas choisi assez de numéros.</translation>
    </message>
    <message>
        <source>Abbreviated...</source>
        <translation>Abrégée…</translation>
    </message>
</context>
<context>
    <name>TPrintDialogForm</name>
    <message>
        <source>Print </source>
        <translation>Imprimer – </translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source> General </source>
        <translation> Général </translation>
    </message>
    <message>
        <source> Advanced </source>
        <translation> Avancé </translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Printer:</source>
        <translation>Imprimante :</translation>
    </message>
    <message>
        <source> Margins </source>
        <translation> Marges </translation>
    </message>
    <message>
        <source>All Margins Equal</source>
        <translation>Toutes les marges égales</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pouces</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Centimètres</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Gauche :</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>Droite :</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Haut :</translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation>Bas :</translation>
    </message>
    <message>
        <source> What to Print </source>
        <translation> Quoi imprimer </translation>
    </message>
    <message>
        <source>Entire Document</source>
        <translation>Document entier</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Pages :</translation>
    </message>
    <message>
        <source>to</source>
        <translation>à</translation>
    </message>
    <message>
        <source> Color </source>
        <translation> Couleur </translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Black &amp;&amp; White</source>
        <translation>Noir &amp;&amp; blanc</translation>
    </message>
    <message>
        <source> Orientation </source>
        <translation> Orientation </translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source> Fonts (click to change) </source>
        <translation> Polices (cliquer pour changer) </translation>
    </message>
    <message>
        <source>Click to Change the main print font.</source>
        <translation>Cliquez pour changer la police d’impression principale.</translation>
    </message>
    <message>
        <source>Click to change the Column heading font.</source>
        <translation>Cliquez pour changer la police des en-têtes de colonne.</translation>
    </message>
    <message>
        <source>Print Font:</source>
        <translation>Police d’impression :</translation>
    </message>
    <message>
        <source>Column Headings:</source>
        <translation>En-têtes de colonne :</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Fond :</translation>
    </message>
    <message>
        <source> Miscellaneous Settings</source>
        <translation> Réglages divers</translation>
    </message>
    <message>
        <source>Heading Gridlines</source>
        <translation>Lignes d’en-tête</translation>
    </message>
    <message>
        <source>Vertical Gridlines</source>
        <translation>Lignes verticales</translation>
    </message>
    <message>
        <source>Horizontal Gridlines</source>
        <translation>Lignes horizontales</translation>
    </message>
    <message>
        <source>Lines Around Page</source>
        <translation>Cadre autour de la page</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Configuration de l’imprimante</translation>
    </message>
    <message>
        <source>Entire Document (1 page)</source>
        <translation>Document entier (1 page)</translation>
    </message>
    <message>
        <source>Entire Document (%1 pages)</source>
        <translation>Document entier (%1 pages)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be written.</source>
        <translation>Le fichier « %1 » ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot print now.</source>
        <translation>L’imprimante « %1 » ne peut pas imprimer maintenant.</translation>
    </message>
    <message>
        <source>The margins leave no room to print on the page.</source>
        <translation>Les marges ne laissent aucune place pour imprimer sur la page.</translation>
    </message>
    <message>
        <source>Click to change the column heading background.</source>
        <translation>Cliquez pour changer le fond des en-têtes de colonne.</translation>
    </message>
    <message>
        <source>PDF File</source>
        <translation>Fichier PDF</translation>
    </message>
</context>
<context>
    <name>TPrintPreview</name>
    <message>
        <source>Print Preview - %1</source>
        <translation>Aperçu avant impression - %1</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Première</translation>
    </message>
    <message>
        <source>First page (Home)</source>
        <translation>Première page (Début)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédente</translation>
    </message>
    <message>
        <source>Previous page (Page Up)</source>
        <translation>Page précédente (Page préc.)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Next page (Page Down)</source>
        <translation>Page suivante (Page suiv.)</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Dernière</translation>
    </message>
    <message>
        <source>Last page (End)</source>
        <translation>Dernière page (Fin)</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Type a page number and press Enter</source>
        <translation>Tapez un numéro de page et appuyez sur Entrée</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>sur %1</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Pleine largeur</translation>
    </message>
    <message>
        <source>Fit the page&apos;s width into the window</source>
        <translation>Ajuster la largeur de la page à la fenêtre</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>Page entière</translation>
    </message>
    <message>
        <source>Fit the whole page into the window</source>
        <translation>Ajuster la page entière à la fenêtre</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>Print the report (Ctrl+P)</source>
        <translation>Imprimer le rapport (Ctrl+P)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TQvhOpenForm</name>
    <message>
        <source>Select History File</source>
        <translation>Choisir le fichier d’historique</translation>
    </message>
    <message>
        <source>Right click on a file and choose &quot;Add to Favorites&quot; to add your Favorite lotteries to this bar.</source>
        <translation>Faites un clic droit sur un fichier et choisissez « Ajouter aux favoris » pour mettre vos loteries favorites dans cette barre.</translation>
    </message>
    <message>
        <source>Double-Click on a filename to open. Right-Click for more options.</source>
        <translation>Double-cliquez sur un nom de fichier pour l’ouvrir. Clic droit pour d’autres options.</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Click to add selected lotto to your favorite buttons.</source>
        <translation>Cliquez pour ajouter la loterie choisie à vos boutons favoris.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Click to keep the same history.</source>
        <translation>Cliquez pour garder le même historique.</translation>
    </message>
    <message>
        <source>Start Drawfetch ( Ctrl + u )</source>
        <translation>Lancer Drawfetch ( Ctrl + u )</translation>
    </message>
    <message>
        <source>Start Drawfetch</source>
        <translation>Lancer Drawfetch</translation>
    </message>
    <message>
        <source>Click to change to a different history folder</source>
        <translation>Cliquez pour passer à un autre dossier d’historique</translation>
    </message>
    <message>
        <source>Change history folder</source>
        <translation>Changer le dossier d’historique</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Changer</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Incremental Search Progress</source>
        <translation>Recherche en cours de frappe</translation>
    </message>
    <message>
        <source>Type Filename Letters</source>
        <translation>Tapez les lettres du nom de fichier</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Supprimer le fichier</translation>
    </message>
    <message>
        <source>Change Folder ...</source>
        <translation>Changer de dossier…</translation>
    </message>
    <message>
        <source>Add Drawing...</source>
        <translation>Ajouter un tirage…</translation>
    </message>
    <message>
        <source>Import Results...</source>
        <translation>Importer des résultats…</translation>
    </message>
    <message>
        <source>Run Drawfetch</source>
        <translation>Lancer Drawfetch</translation>
    </message>
    <message>
        <source>Show Hints</source>
        <translation>Afficher les conseils</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Damaged History File</source>
        <translation>Fichier d’historique endommagé</translation>
    </message>
    <message>
        <source>Drawfetch can build this history again from the lottery&apos;s results. Run Drawfetch now?</source>
        <translation>Drawfetch peut reconstruire cet historique à partir des résultats de la loterie. Lancer Drawfetch maintenant?</translation>
    </message>
    <message>
        <source>Change History File folder</source>
        <translation>Changer le dossier des fichiers d’historique</translation>
    </message>
    <message>
        <source>Double-click to open a file, right-click for more options.</source>
        <translation>Double-cliquez pour ouvrir un fichier, clic droit pour d’autres options.</translation>
    </message>
</context>
<context>
    <name>TRangeForm</name>
    <message>
        <source>Draw Range</source>
        <translation>Plage de tirages</translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation>Plage de dates</translation>
    </message>
    <message>
        <source>Numbers Used</source>
        <translation>Numéros utilisés</translation>
    </message>
    <message>
        <source>Click on a range to select it.</source>
        <translation>Cliquez sur une plage pour la choisir.</translation>
    </message>
    <message>
        <source>Use FIXED range of </source>
        <translation>Utiliser une plage FIXE de </translation>
    </message>
    <message>
        <source>Starting Draw:</source>
        <translation>Premier tirage :</translation>
    </message>
    <message>
        <source>Ending Draw:</source>
        <translation>Dernier tirage :</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>drawings</source>
        <translation>tirages</translation>
    </message>
</context>
<context>
    <name>TSaveWheel</name>
    <message>
        <source>Save Wheel</source>
        <translation>Enregistrer la roue</translation>
    </message>
    <message>
        <source>Reference Description (optional):</source>
        <translation>Description de référence (facultative) :</translation>
    </message>
    <message>
        <source>(This description will show in the saved wheel index
and in printed wheel headings. It is not used for any
other purpose.)</source>
        <translation>(Cette description paraît dans l’index des roues enregistrées
et dans les en-têtes des roues imprimées. Elle ne sert
à rien d’autre.)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save this wheel.</source>
        <translation>Enregistrer cette roue.</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel saving this wheel.</source>
        <translation>Ne pas enregistrer cette roue.</translation>
    </message>
</context>
<context>
    <name>TSavedWheelList</name>
    <message>
        <source>Saved Wheels</source>
        <translation>Roues enregistrées</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Toutes</translation>
    </message>
    <message>
        <source>Click to select ALL saved wheels.</source>
        <translation>Cliquez pour choisir TOUTES les roues enregistrées.</translation>
    </message>
    <message>
        <source>Click to select pick-%1 saved wheels.</source>
        <translation>Cliquez pour choisir les roues enregistrées de choix %1.</translation>
    </message>
    <message>
        <source>Edit Description</source>
        <translation>Modifier la description</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Export Binary Saved Wheel</source>
        <translation>Exporter la roue enregistrée en binaire</translation>
    </message>
    <message>
        <source>View Saved Binary Wheel</source>
        <translation>Afficher une roue enregistrée binaire</translation>
    </message>
    <message>
        <source>Odds</source>
        <translation>Probabilités</translation>
    </message>
    <message>
        <source>Undo Delete</source>
        <translation>Annuler la suppression</translation>
    </message>
    <message>
        <source>Print List of Saved Wheels</source>
        <translation>Imprimer la liste des roues enregistrées</translation>
    </message>
    <message>
        <source>1 saved wheel of another pick size is hidden (All shows it).</source>
        <translation>1 roue enregistrée d’une autre taille de choix est masquée (Toutes l’affiche).</translation>
    </message>
    <message>
        <source>%1 saved wheels of other pick sizes are hidden (All shows them).</source>
        <translation>%1 roues enregistrées d’autres tailles de choix sont masquées (Toutes les affiche).</translation>
    </message>
    <message>
        <source>Win Check</source>
        <translation>Vérifier les gains</translation>
    </message>
    <message>
        <source>The wheel saved on %1 (entry %2) could not be read back from the saved wheels file %3: %4.</source>
        <translation>La roue enregistrée le %1 (entrée %2) n’a pas pu être relue dans le fichier des roues enregistrées %3 : %4.</translation>
    </message>
    <message>
        <source>Wheel saved on </source>
        <translation>Roue enregistrée le </translation>
    </message>
    <message>
        <source>Enter new Description:</source>
        <translation>Nouvelle description :</translation>
    </message>
    <message>
        <source>The deleted wheel could not be put back into the saved wheels; it stays ready for another Undo.</source>
        <translation>La roue supprimée n’a pas pu être remise parmi les roues enregistrées; elle reste prête pour une autre annulation.</translation>
    </message>
    <message>
        <source>Undo Delete (%1)</source>
        <translation>Annuler la suppression (%1)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>Export Wheel</source>
        <translation>Exporter la roue</translation>
    </message>
    <message>
        <source>Exporting %1 ...</source>
        <translation>Exportation de %1…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>text editor</source>
        <translation>éditeur de texte</translation>
    </message>
    <message>
        <source>Binary Saved Wheels (*.bsw)</source>
        <translation>Roues enregistrées binaires (*.bsw)</translation>
    </message>
    <message>
        <source>The wheel could not be written to &quot;%1&quot;: %2.</source>
        <translation>La roue n’a pas pu être écrite dans « %1 » : %2.</translation>
    </message>
    <message>
        <source>Binary Saved Wheel (*.bsw)</source>
        <translation>Roue enregistrée binaire (*.bsw)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be opened: %2.</source>
        <translation>Le fichier « %1 » n’a pas pu être ouvert : %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a binary wheel file that can be viewed: it is damaged, cut short or of another kind (%2).</source>
        <translation>Le fichier « %1 » n’est pas un fichier de roue binaire lisible : il est endommagé, tronqué ou d’un autre type (%2).</translation>
    </message>
</context>
<context>
    <name>TTestDriveForm</name>
    <message>
        <source>Test Drive</source>
        <translation>Essai</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Show only winning draws</source>
        <translation>N’afficher que les tirages gagnants</translation>
    </message>
    <message>
        <source>Prize hits:</source>
        <translation>Lots gagnés :</translation>
    </message>
    <message>
        <source>per drawing</source>
        <translation>par tirage</translation>
    </message>
    <message>
        <source>cumulative</source>
        <translation>cumulés</translation>
    </message>
    <message>
        <source>Prize Settings</source>
        <translation>Réglages des lots</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Pick-%1 Filtered Wheel %2 in %3 combinations</source>
        <translation>Roue filtrée choix-%1 %2 en %3 combinaisons</translation>
    </message>
    <message>
        <source>Pick-%1 %2.</source>
        <translation>Choix-%1 %2.</translation>
    </message>
    <message>
        <source>Your %1 Wheeled Numbers:</source>
        <translation>Vos %1 numéros en roue :</translation>
    </message>
    <message>
        <source>Total  (%1 draws)</source>
        <translation>Total  (%1 tirages)</translation>
    </message>
    <message>
        <source>No Lotto Selected</source>
        <translation>Aucune loterie choisie</translation>
    </message>
    <message>
        <source>Range is %1 drawings, draw #%2 to #%3 (%4 to %5).  Click to change.</source>
        <translation>La plage compte %1 tirages, du no %2 au no %3 (%4 au %5).  Cliquez pour la changer.</translation>
    </message>
    <message>
        <source> Bonus numbers are being included.</source>
        <translation> Les numéros complémentaires sont inclus.</translation>
    </message>
    <message>
        <source> Bonus numbers are being ignored.</source>
        <translation> Les numéros complémentaires sont ignorés.</translation>
    </message>
    <message>
        <source>Bonus numbers are INCLUDED. Click to exclude them.</source>
        <translation>Les numéros complémentaires sont INCLUS. Cliquez pour les exclure.</translation>
    </message>
    <message>
        <source>Bonus numbers are EXCLUDED. Click to include them.</source>
        <translation>Les numéros complémentaires sont EXCLUS. Cliquez pour les inclure.</translation>
    </message>
    <message>
        <source>No history file is selected.</source>
        <translation>Aucun fichier d’historique n’est choisi.</translation>
    </message>
    <message>
        <source>Test Drive Progress</source>
        <translation>Progression de l’essai</translation>
    </message>
    <message>
        <source>No drawings in this lotto history match your Prize Settings</source>
        <translation>Aucun tirage de cet historique ne correspond à vos réglages de lots</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TTestDriveProgressForm</name>
    <message>
        <source>Test Drive Progress</source>
        <translation>Progression de l’essai</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>sur %1</translation>
    </message>
    <message>
        <source>(Drawings %1 to %2)</source>
        <translation>(Tirages %1 à %2)</translation>
    </message>
    <message>
        <source>Elapsed time: </source>
        <translation>Temps écoulé : </translation>
    </message>
    <message>
        <source>Estimated Remaining: </source>
        <translation>Temps restant estimé : </translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
</context>
<context>
    <name>TViewAlertForm</name>
    <message>
        <source>View Messages from Quorvex</source>
        <translation>Messages de Quorvex</translation>
    </message>
    <message>
        <source>View Previous Message</source>
        <translation>Message précédent</translation>
    </message>
    <message>
        <source>View Next Message</source>
        <translation>Message suivant</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete this message file (will be sent to recycle bin).</source>
        <translation>Supprimer ce fichier de message (il ira à la corbeille).</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Message %1, %2 %3</source>
        <translation>Message %1, %2 %3</translation>
    </message>
    <message>
        <source>Delete this message file (%1.rtf will be recycled).</source>
        <translation>Supprimer ce fichier de message (%1.rtf ira à la corbeille).</translation>
    </message>
    <message>
        <source>




No Saved Messages Found.</source>
        <translation>




Aucun message enregistré.</translation>
    </message>
    <message>
        <source>Opening page: </source>
        <translation>Ouverture de la page : </translation>
    </message>
</context>
<context>
    <name>TViewPrint</name>
    <message>
        <source>Wheel combinations</source>
        <translation>Combinaisons de la roue</translation>
    </message>
    <message>
        <source>Position in the wheel</source>
        <translation>Position dans la roue</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save this wheel</source>
        <translation>Enregistrer cette roue</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print this wheel.</source>
        <translation>Imprimer cette roue.</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Change the numbers used in this wheel.</source>
        <translation>Changer les numéros de cette roue.</translation>
    </message>
    <message>
        <source>Win Info</source>
        <translation>Gains garantis</translation>
    </message>
    <message>
        <source>Show the minimum and maximum prizes guaranteed by this wheel.</source>
        <translation>Montrer les lots minimum et maximum garantis par cette roue.</translation>
    </message>
    <message>
        <source>Test Drive</source>
        <translation>Essai</translation>
    </message>
    <message>
        <source>Test this wheel through any past history.</source>
        <translation>Essayer cette roue sur un historique passé.</translation>
    </message>
    <message>
        <source>Odds</source>
        <translation>Probabilités</translation>
    </message>
    <message>
        <source>The exact odds of this wheel against every drawing of a game, beside random tickets.</source>
        <translation>Les probabilités exactes de cette roue sur tous les tirages d’un jeu, à côté de billets au hasard.</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close (discard) this wheel and return to main form.</source>
        <translation>Fermer (abandonner) cette roue et revenir à la fenêtre principale.</translation>
    </message>
    <message>
        <source> kb</source>
        <translation> ko</translation>
    </message>
    <message>
        <source>This wheel requires %1 space on drive %2 but that drive has only %3 kb freespace available. There is no room to save this wheel here.

If drive %2 is a flash drive, then you will have much more room for saved wheels if you install the flash drive on this computer or clone the flash drive to a larger drive.</source>
        <translation>Cette roue demande %1 d’espace sur le disque %2, mais ce disque n’a que %3 ko de libres. Il n’y a pas de place pour enregistrer cette roue ici.

Si le disque %2 est une clé USB, vous aurez bien plus de place pour vos roues en l’installant sur cet ordinateur ou en la copiant sur un disque plus grand.</translation>
    </message>
    <message>
        <source>This wheel has already been saved.</source>
        <translation>Cette roue est déjà enregistrée.</translation>
    </message>
    <message>
        <source>The saved wheels file could not be opened, so this wheel was not saved.</source>
        <translation>Le fichier des roues enregistrées n’a pas pu être ouvert; cette roue n’a donc pas été enregistrée.</translation>
    </message>
    <message>
        <source>Out of Disk Space</source>
        <translation>Espace disque insuffisant</translation>
    </message>
    <message>
        <source>This wheel could not be saved.</source>
        <translation>Cette roue n’a pas pu être enregistrée.</translation>
    </message>
    <message>
        <source>This wheel could not be saved: %1</source>
        <translation>Cette roue n’a pas pu être enregistrée : %1</translation>
    </message>
    <message>
        <source> (saved)</source>
        <translation> (enregistrée)</translation>
    </message>
    <message>
        <source>The specific win guarantee for a filtered wheel cannot be calculated by a formula but must be determined by comparing each combination of a full wheel with each combination in your filtered wheel.</source>
        <translation>La garantie de gain d’une roue filtrée ne se calcule pas par une formule : il faut comparer chaque combinaison d’une roue complète à chaque combinaison de votre roue filtrée.</translation>
    </message>
    <message>
        <source>The test drive checks this wheel against a game&apos;s past drawings, so it needs the game&apos;s history file with at least one drawing.</source>
        <translation>L’essai vérifie cette roue sur les tirages passés d’un jeu; il lui faut donc le fichier d’historique du jeu avec au moins un tirage.</translation>
    </message>
    <message>
        <source>Choose the history file of your game now, or later with Select History File in the main window.</source>
        <translation>Choisissez le fichier d’historique de votre jeu maintenant, ou plus tard avec Choisir le fichier d’historique dans la fenêtre principale.</translation>
    </message>
    <message>
        <source>Choose History...</source>
        <translation>Choisir l’historique…</translation>
    </message>
    <message>
        <source>Choose the history file of your game with Select History File in the main window, then run the test drive again.</source>
        <translation>Choisissez le fichier d’historique de votre jeu avec Choisir le fichier d’historique dans la fenêtre principale, puis relancez l’essai.</translation>
    </message>
</context>
<context>
    <name>TWinCheck</name>
    <message>
        <source>Winning Numbers:</source>
        <translation>Numéros gagnants :</translation>
    </message>
    <message>
        <source>Drawing number: type one and press Enter, or step with the arrows.</source>
        <translation>Numéro du tirage : tapez-en un et appuyez sur Entrée, ou avancez avec les flèches.</translation>
    </message>
    <message>
        <source>Bonus:</source>
        <translation>Compl. :</translation>
    </message>
    <message>
        <source>Pad</source>
        <translation>Pavé</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Winners</source>
        <translation>Gagnants</translation>
    </message>
    <message>
        <source>Prize Settings</source>
        <translation>Réglages des lots</translation>
    </message>
    <message>
        <source>History file</source>
        <translation>Fichier d’historique</translation>
    </message>
    <message>
        <source>Choose history file</source>
        <translation>Choisir le fichier d’historique</translation>
    </message>
    <message>
        <source>Choose the history file</source>
        <translation>Choisir le fichier d’historique</translation>
    </message>
    <message>
        <source>Drawing date</source>
        <translation>Date du tirage</translation>
    </message>
    <message>
        <source>Drawing number</source>
        <translation>Numéro du tirage</translation>
    </message>
    <message>
        <source>Winning numbers</source>
        <translation>Numéros gagnants</translation>
    </message>
    <message>
        <source>Bonus numbers</source>
        <translation>Numéros complémentaires</translation>
    </message>
    <message>
        <source>Win check results</source>
        <translation>Résultats de la vérification</translation>
    </message>
    <message>
        <source>Win Checking Pick-%1 %2 Wheel with %3 Numbers in %4 Combinations</source>
        <translation>Vérification des gains : roue choix-%1 %2 sur %3 numéros en %4 combinaisons</translation>
    </message>
    <message>
        <source>Filtered</source>
        <translation>filtrée</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>complète</translation>
    </message>
    <message>
        <source>Your %1 numbers:</source>
        <translation>Vos %1 numéros :</translation>
    </message>
    <message>
        <source>No Lotto Selected</source>
        <translation>Aucune loterie choisie</translation>
    </message>
    <message>
        <source>Enter your own numbers to check for winners.</source>
        <translation>Entrez vos propres numéros pour chercher les gagnants.</translation>
    </message>
    <message>
        <source>Use selected history file to check for winners.</source>
        <translation>Utiliser le fichier d’historique choisi pour chercher les gagnants.</translation>
    </message>
    <message>
        <source>Check Your Numbers</source>
        <translation>Vérifier vos numéros</translation>
    </message>
    <message>
        <source>Check History</source>
        <translation>Vérifier l’historique</translation>
    </message>
    <message>
        <source>You have not entered any numbers to check.</source>
        <translation>Vous n’avez entré aucun numéro à vérifier.</translation>
    </message>
    <message>
        <source>You have only entered %1 number%2 to check but your wheel has %3 numbers in each combination. Win Check anyway?</source>
        <translation>Vous n’avez entré que %1 numéro%2 à vérifier, mais votre roue a %3 numéros par combinaison. Vérifier quand même?</translation>
    </message>
    <message>
        <source>Verify Checking</source>
        <translation>Confirmer la vérification</translation>
    </message>
    <message>
        <source>Win-Check Results</source>
        <translation>Résultats de la vérification des gains</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TWinInfoForm</name>
    <message>
        <source>Guaranteed Matches</source>
        <translation>Correspondances garanties</translation>
    </message>
    <message>
        <source>Pick Size:</source>
        <translation>Taille du choix :</translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation>Numéros :</translation>
    </message>
    <message>
        <source>Power Nrs:</source>
        <translation>Numéros Power :</translation>
    </message>
    <message>
        <source>Power Nrs Right:</source>
        <translation>Numéros Power bons :</translation>
    </message>
    <message>
        <source>To print this information, right click and choose Print or type ctrl-P.</source>
        <translation>Pour imprimer cette information, faites un clic droit et choisissez Imprimer ou tapez Ctrl-P.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Full Wheel </source>
        <translation>Roue complète </translation>
    </message>
    <message>
        <source>Match 10</source>
        <translation>10 bons</translation>
    </message>
    <message>
        <source>Win Information</source>
        <translation>Information sur les gains</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 has %2 power numbers; this window shows wheels with at most %3 power numbers for pick %4. Shown is the nearest wheel it shows, %5.</source>
        <translation>%1 a %2 numéros Power; cette fenêtre montre des roues d’au plus %3 numéros Power pour le choix %4. La roue la plus proche qu’elle montre est affichée : %5.</translation>
    </message>
    <message>
        <source>%1 (pick %2 of %3 numbers) is beyond what this window shows (pick 3 to 10 of up to 99 numbers). Shown is the nearest wheel it shows, %4.</source>
        <translation>%1 (choix de %2 parmi %3 numéros) dépasse ce que cette fenêtre montre (choix de 3 à 10 parmi au plus 99 numéros). La roue la plus proche qu’elle montre est affichée : %4.</translation>
    </message>
</context>
<context>
    <name>TWinSettingsForm</name>
    <message>
        <source>If all prize categories are unchecked, no prizes can be shown.<byte value="xd"/>
Please check at least one category.</source>
        <translation>Si aucune catégorie de lots n’est cochée, aucun lot ne peut être montré.<byte value="xd"/>
Cochez au moins une catégorie.</translation>
    </message>
    <message>
        <source>Prizes Settings</source>
        <translation>Réglages des lots</translation>
    </message>
    <message>
        <source>Check Matches to be shown in results for:</source>
        <translation>Cochez les correspondances à montrer dans les résultats pour :</translation>
    </message>
    <message>
        <source>Bonus Nrs to use:</source>
        <translation>Numéros compl. à utiliser :</translation>
    </message>
    <message>
        <source>Set as default for Pick-%1 Lotteries</source>
        <translation>Par défaut pour les loteries de choix %1</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default for Pick-%1 Wheels</source>
        <translation>Par défaut pour les roues de choix %1</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Bons</translation>
    </message>
    <message>
        <source>No Bonus</source>
        <translation>Sans compl.</translation>
    </message>
    <message>
        <source>%1 Bonus</source>
        <translation>%1 complémentaire</translation>
    </message>
    <message>
        <source>%1 + %2 bonus</source>
        <translation>%1 + %2 complémentaire</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TdlProgressForm</name>
    <message>
        <source>Download Progress</source>
        <translation>Progression du téléchargement</translation>
    </message>
    <message>
        <source>Downloading:</source>
        <translation>Téléchargement :</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 of %2 %3</source>
        <translation>%1 sur %2 %3</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Paused:</source>
        <translation>En pause :</translation>
    </message>
</context>
<context>
    <name>TqvVers</name>
    <message>
        <source>UpgradeFailed</source>
        <translation>Échec de la mise à niveau</translation>
    </message>
    <message>
        <source>Upgrade Failed</source>
        <translation>Échec de la mise à niveau</translation>
    </message>
</context>
<context>
    <name>Tviewform</name>
    <message>
        <source>%1 could not be read:
%2</source>
        <translation>Impossible de lire %1 :
%2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Drawfetch is apparently not installed or is being blocked by your anti-virus or other protection software. This program is needed to update Quorvex History files from our web site.

You can, of course, update the files manually but if you want to use this program please unblock dereriv in your protection software or re-install the program from our web site. The link to it is:

  %1</source>
        <translation>Drawfetch ne semble pas installé, ou il est bloqué par votre antivirus ou un autre logiciel de protection. Ce programme sert à mettre à jour les fichiers d’historique Quorvex depuis notre site Web.

Vous pouvez bien sûr mettre les fichiers à jour vous-même, mais pour utiliser ce programme, débloquez dereriv dans votre logiciel de protection ou réinstallez le programme depuis notre site Web. Le lien est :

  %1</translation>
    </message>
    <message>
        <source>It has been 15 minutes since Drawfetch was started and it
or DFsetup appears to still be running.</source>
        <translation>Drawfetch a été lancé il y a 15 minutes, et lui
ou DFsetup semble encore en marche.</translation>
    </message>
    <message>
        <source>Drawfetch not Installed</source>
        <translation>Drawfetch n’est pas installé</translation>
    </message>
    <message>
        <source>

Click OK to go to the Quorvex web site to install this free program.</source>
        <translation>

Cliquez sur OK pour aller sur le site Web de Quorvex et installer ce programme gratuit.</translation>
    </message>
    <message>
        <source>Drawfetch Problem</source>
        <translation>Problème de Drawfetch</translation>
    </message>
    <message>
        <source>

Click retry to wait up to another 15 minutes or cancel to stop
this program. If Drawfetch or DFsetup has crashed, you may
need to use the system&apos;s task manager to &quot;end task&quot;.</source>
        <translation>

Cliquez sur Réessayer pour attendre jusqu’à 15 minutes de plus, ou sur Annuler pour arrêter
ce programme. Si Drawfetch ou DFsetup s’est planté, il faudra peut-être
terminer la tâche avec le gestionnaire de tâches du système.</translation>
    </message>
</context>
<context>
    <name>Wheelreport</name>
    <message>
        <source>KVRX Print Wheeled Combinations</source>
        <translation>KVRX Impression des combinaisons de la roue</translation>
    </message>
    <message>
        <source>ZKVR Version: </source>
        <translation>ZKVR Version : </translation>
    </message>
    <message>
        <source>Pick-%1 Abbreviated Wheel %2 in %3 combinations, %4.</source>
        <translation>Roue abrégée choix-%1 %2 en %3 combinaisons, %4.</translation>
    </message>
    <message>
        <source>Pick-%1 Filtered Wheel %2 in %3 combinations.</source>
        <translation>Roue filtrée choix-%1 %2 en %3 combinaisons.</translation>
    </message>
    <message>
        <source>Pick-%1 %2.</source>
        <translation>Choix-%1 %2.</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Combination</source>
        <translation>Combinaison</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Somme</translation>
    </message>
    <message>
        <source>Your %1 Numbers</source>
        <translation>Vos %1 numéros</translation>
    </message>
</context>
<context>
    <name>Wheels</name>
    <message>
        <source>Thousand</source>
        <translation>mille</translation>
    </message>
    <message>
        <source>Million</source>
        <translation>millions</translation>
    </message>
    <message>
        <source>Billion</source>
        <translation>milliards</translation>
    </message>
    <message>
        <source>Trillion</source>
        <translation>billions</translation>
    </message>
    <message>
        <source>Quadrillion</source>
        <translation>billiards</translation>
    </message>
    <message>
        <source>Quintillion</source>
        <translation>trillions</translation>
    </message>
    <message>
        <source>Sextillion</source>
        <translation>trilliards</translation>
    </message>
    <message>
        <source>Full Wheel %1 in %2 combinations</source>
        <translation>Roue complète %1 en %2 combinaisons</translation>
    </message>
    <message>
        <source>Abbreviated Wheel %1 in %2 combinations, %3</source>
        <translation>Roue abrégée %1 en %2 combinaisons, %3</translation>
    </message>
    <message>
        <source>Filtered Wheel %1 in %2 combinations</source>
        <translation>Roue filtrée %1 en %2 combinaisons</translation>
    </message>
    <message>
        <source>Not Saved</source>
        <translation>Non enregistrée</translation>
    </message>
    <message>
        <source>Saved: </source>
        <translation>Enregistrée le : </translation>
    </message>
    <message>
        <source> Ref: </source>
        <translation> Réf. : </translation>
    </message>
</context>
<context>
    <name>Wincheckresult</name>
    <message>
        <source>None of your Numbers Matched</source>
        <translation>Aucun de vos numéros n’est sorti</translation>
    </message>
    <message>
        <source>You Matched %1 number%2 and %3 bonus number%4.</source>
        <translation>Vous avez %1 bon%2 numéro%2 et %3 numéro%4 complémentaire%4.</translation>
    </message>
    <message>
        <source>You Matched %1 number%2.</source>
        <translation>Vous avez %1 bon%2 numéro%2.</translation>
    </message>
    <message>
        <source>You matched %1 of %2 Power Number%3</source>
        <translation>Vous avez %1 des %2 numéro%3 Power</translation>
    </message>
    <message>
        <source>Matched:</source>
        <translation>Bons numéros :</translation>
    </message>
    <message>
        <source> and %1 Bonus</source>
        <translation> et %1 complémentaire</translation>
    </message>
    <message>
        <source>Winning tickets: %1</source>
        <translation>Billets gagnants : %1</translation>
    </message>
    <message>
        <source>    %1%2: %3 time</source>
        <translation>    %1%2 : %3 fois</translation>
    </message>
    <message>
        <source>    %1%2: %3 times</source>
        <translation>    %1%2 : %3 fois</translation>
    </message>
</context>
<context>
    <name>Wininforeport</name>
    <message>
        <source>KVRX Win Information </source>
        <translation>KVRX Information sur les gains </translation>
    </message>
</context>
<context>
    <name>tColorBox</name>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Personnaliser…</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>tConfigdata</name>
    <message>
        <source>No Lotto Selected</source>
        <translation>Aucune loterie choisie</translation>
    </message>
    <message>
        <source>Click to pick a history file.</source>
        <translation>Cliquez pour choisir un fichier d’historique.</translation>
    </message>
    <message>
        <source> -- %1 bonus number%2 included</source>
        <translation> -- %1 numéro%2 complémentaire%2 inclus</translation>
    </message>
    <message>
        <source> -- bonus numbers excluded</source>
        <translation> -- numéros complémentaires exclus</translation>
    </message>
    <message>
        <source>Click to pick a different history file. Right click to change the range of drawings used or to turn on or off bonus numbers.

Currently %1 drawings selected from %2 to %3%4.</source>
        <translation>Cliquez pour choisir un autre fichier d’historique. Clic droit pour changer la plage de tirages utilisée ou activer ou désactiver les numéros complémentaires.

En ce moment, %1 tirages choisis du %2 au %3%4.</translation>
    </message>
</context>
<context>
    <name>tDrawImport</name>
    <message>
        <source>File too large (%1 bytes, at most %2)</source>
        <translation>Fichier trop gros (%1 octets, au plus %2)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 holds no draw results.</source>
        <translation>%1 ne contient aucun résultat de tirage.</translation>
    </message>
    <message>
        <source>%1 is not in a known draw results layout.</source>
        <translation>%1 n’a pas une disposition de résultats connue.</translation>
    </message>
    <message>
        <source>%1 does not list drawings of this game (%2 + %3 numbers).</source>
        <translation>%1 ne donne pas de tirages de ce jeu (%2 + %3 numéros).</translation>
    </message>
    <message>
        <source>The line is %1 bytes long; a result line holds at most %2.</source>
        <translation>La ligne fait %1 octets; une ligne de résultat en contient au plus %2.</translation>
    </message>
    <message>
        <source>%1 where %2 are expected.</source>
        <translation>%1 alors que %2 sont attendus.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date.</source>
        <translation>« %1 » n’est pas une date.</translation>
    </message>
    <message>
        <source>%1 main numbers where %2 are drawn.</source>
        <translation>%1 numéros principaux alors que %2 sont tirés.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>« %1 » n’est pas un nombre.</translation>
    </message>
    <message>
        <source>%1 breaks the date order of the rows around it.</source>
        <translation>%1 rompt l’ordre des dates des lignes voisines.</translation>
    </message>
    <message>
        <source>repeats the drawing of %1 (%2 line %3).</source>
        <translation>répète le tirage du %1 (%2 ligne %3).</translation>
    </message>
    <message>
        <source>%1 is listed %2 times with different numbers.</source>
        <translation>%1 paraît %2 fois avec des numéros différents.</translation>
    </message>
    <message>
        <source>A quote is left open.</source>
        <translation>Un guillemet reste ouvert.</translation>
    </message>
    <message>
        <source>%1 columns where column %2 holds the date.</source>
        <translation>%1 colonnes alors que la colonne %2 contient la date.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date in the form %2.</source>
        <translation>« %1 » n’est pas une date de la forme %2.</translation>
    </message>
    <message>
        <source>%1 numbers where %2 are drawn.</source>
        <translation>%1 numéros alors que %2 sont tirés.</translation>
    </message>
</context>
<context>
    <name>tFavoriteList</name>
    <message>
        <source>File %1 does not exist and therefore cannot be added.</source>
        <translation>Le fichier %1 n’existe pas et ne peut donc pas être ajouté.</translation>
    </message>
    <message>
        <source>File %1 is already a Favorite.</source>
        <translation>Le fichier %1 est déjà un favori.</translation>
    </message>
</context>
<context>
    <name>tFavorites</name>
    <message>
        <source>Remove Favorite</source>
        <translation>Retirer le favori</translation>
    </message>
    <message>
        <source>Change Name on Button</source>
        <translation>Changer le nom du bouton</translation>
    </message>
    <message>
        <source>Select </source>
        <translation>Choisir la loterie </translation>
    </message>
    <message>
        <source> Lottery. Right click to remove this favorite or to change the label.</source>
        <translation>. Clic droit pour retirer ce favori ou changer son libellé.</translation>
    </message>
    <message>
        <source>Change Favorite Caption</source>
        <translation>Changer le libellé du favori</translation>
    </message>
    <message>
        <source>New Favorite Caption</source>
        <translation>Nouveau libellé du favori</translation>
    </message>
</context>
<context>
    <name>tHistoryEdit</name>
    <message>
        <source>%1 cannot be read (%2).</source>
        <translation>Impossible de lire %1 (%2).</translation>
    </message>
    <message>
        <source>%1 is not a readable history file%2</source>
        <translation>%1 n’est pas un fichier d’historique lisible%2</translation>
    </message>
    <message>
        <source>%1 main numbers where %2 are drawn.</source>
        <translation>%1 numéros principaux alors que %2 sont tirés.</translation>
    </message>
    <message>
        <source>%1 %2 numbers where %3 are drawn.</source>
        <translation>%1 numéros %2 alors que %3 sont tirés.</translation>
    </message>
    <message>
        <source>%1 is still to come: only drawings already held can be added.</source>
        <translation>%1 est encore à venir : seuls les tirages déjà tenus peuvent être ajoutés.</translation>
    </message>
    <message>
        <source>The history already holds the drawing of %1 (%2).</source>
        <translation>L’historique contient déjà le tirage du %1 (%2).</translation>
    </message>
    <message>
        <source>These are the numbers of the drawing of %1, which the history already holds.</source>
        <translation>Ce sont les numéros du tirage du %1, que l’historique contient déjà.</translation>
    </message>
    <message>
        <source>%1: the history holds %2, the results say %3</source>
        <translation>%1 : l’historique contient %2, les résultats disent %3</translation>
    </message>
    <message>
        <source>The results disagree with %1 drawing(s) the history holds; nothing was written.</source>
        <translation>Les résultats contredisent %1 tirage(s) de l’historique; rien n’a été écrit.</translation>
    </message>
    <message>
        <source>There is no new drawing to add.</source>
        <translation>Il n’y a aucun nouveau tirage à ajouter.</translation>
    </message>
    <message>
        <source>%1 changed since it was read; nothing was written. Read it again and retry.</source>
        <translation>%1 a changé depuis sa lecture; rien n’a été écrit. Relisez-le et réessayez.</translation>
    </message>
    <message>
        <source>The history could not be made: %1</source>
        <translation>L’historique n’a pas pu être créé : %1</translation>
    </message>
    <message>
        <source>The new history does not read back whole; nothing was written.</source>
        <translation>Le nouvel historique ne se relit pas en entier; rien n’a été écrit.</translation>
    </message>
    <message>
        <source>Nothing was written: %1.</source>
        <translation>Rien n’a été écrit : %1.</translation>
    </message>
    <message>
        <source>%1 could not be written (%2); it is as it was.</source>
        <translation>%1 n’a pas pu être écrit (%2); il est resté tel quel.</translation>
    </message>
</context>
<context>
    <name>tIndexGrid</name>
    <message>
        <source> with %1 power number%2</source>
        <translation> avec %1 numéro%2 Power</translation>
    </message>
    <message>
        <source>This column shows how many numbers will be used in your wheel.</source>
        <translation>Cette colonne montre combien de numéros votre roue utilise.</translation>
    </message>
    <message>
        <source>This column shows wheels with %1 Power Number%2.</source>
        <translation>Cette colonne montre les roues avec %1 numéro%2 Power.</translation>
    </message>
    <message>
        <source>This row shows full wheels using %1 numbers.</source>
        <translation>Cette ligne montre les roues complètes sur %1 numéros.</translation>
    </message>
    <message>
        <source>A pick %1 full wheel using %2 numbers%3 would require %4 Combinations, which is too big to actually use. It is shown here only for information.</source>
        <translation>Une roue complète de choix %1 sur %2 numéros%3 demanderait %4 combinaisons, ce qui est trop pour servir vraiment. Elle n’est montrée qu’à titre d’information.</translation>
    </message>
    <message>
        <source>This wheel uses more numbers than can be used with your selected lottery </source>
        <translation>Cette roue utilise plus de numéros que n’en permet la loterie choisie </translation>
    </message>
    <message>
        <source>Click here to make a Pick %1 full wheel using %2 numbers%3 in %4 combinations.</source>
        <translation>Cliquez ici pour faire une roue complète de choix %1 sur %2 numéros%3 en %4 combinaisons.</translation>
    </message>
    <message>
        <source>This wheel is too big to actually use. It is shown here only for information.</source>
        <translation>Cette roue est trop grande pour servir vraiment. Elle n’est montrée qu’à titre d’information.</translation>
    </message>
    <message>
        <source>Wheel Too Large</source>
        <translation>Roue trop grande</translation>
    </message>
    <message>
        <source>This wheel has more than 2 billion combinations and is included in the index for odds information only. It is too large to make or view.</source>
        <translation>Cette roue a plus de 2 milliards de combinaisons; elle figure dans l’index pour ses probabilités seulement. Elle est trop grande pour être faite ou affichée.</translation>
    </message>
    <message>
        <source>This wheel uses %1 numbers. Your chosen lottery file only uses %2 numbers. If you really want to wheel %1 numbers, choose a different lottery or select NO LOTTERY.</source>
        <translation>Cette roue utilise %1 numéros. Le fichier de loterie choisi n’en utilise que %2. Pour vraiment mettre %1 numéros en roue, choisissez une autre loterie ou AUCUNE LOTERIE.</translation>
    </message>
    <message>
        <source>Numbers</source>
        <translation>Numéros</translation>
    </message>
    <message>
        <source>8 Power</source>
        <translation>8 Power</translation>
    </message>
    <message>
        <source>Click to select pick-%1 full wheels.</source>
        <translation>Cliquez pour choisir les roues complètes de choix %1.</translation>
    </message>
    <message>
        <source>Pick %1 Full Wheels</source>
        <translation>Roues complètes de choix %1</translation>
    </message>
    <message>
        <source>The lotto file and pick size buttons are connected. Changing the pick size will automatically select the last lotto file used with it.<byte value="xd"/>
<byte value="xd"/>
Uncheck this box to disconnect the lotto file from the pick size buttons so different pick size wheels can be used with the same lottery.</source>
        <translation>Le fichier de loterie et les boutons de taille du choix sont liés. Changer la taille du choix reprend le dernier fichier de loterie utilisé avec elle.<byte value="xd"/>
<byte value="xd"/>
Décochez cette case pour délier le fichier de loterie des boutons de taille du choix et utiliser des roues de tailles différentes avec la même loterie.</translation>
    </message>
    <message>
        <source>The lotto file and pick size buttons are NOT connected. Changing the pick size will NOT select a different lotto file.<byte value="xd"/>
<byte value="xd"/>
Check this box or select a different lottery to re-connect them.</source>
        <translation>Le fichier de loterie et les boutons de taille du choix ne sont PAS liés. Changer la taille du choix ne changera PAS de fichier de loterie.<byte value="xd"/>
<byte value="xd"/>
Cochez cette case ou choisissez une autre loterie pour les lier de nouveau.</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>AUCUN</translation>
    </message>
</context>
<context>
    <name>tNumRangeRules</name>
    <message>
        <source>(0 to %1)</source>
        <translation>(0 à %1)</translation>
    </message>
    <message>
        <source>(%1 to %2)</source>
        <translation>(%1 à %2)</translation>
    </message>
</context>
<context>
    <name>tNumberGrid</name>
    <message>
        <source>Number grid</source>
        <translation>Grille des numéros</translation>
    </message>
</context>
<context>
    <name>tNumberTest</name>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>This shows how many times your %1 numbers matched between none and all %2 of the numbers in each of the past %3 drawings of the %4 Lotto Game.</source>
        <translation>Combien de fois vos %1 numéros ont trouvé de zéro à %2 des numéros tirés dans chacun des %3 derniers tirages du jeu %4.</translation>
    </message>
</context>
<context>
    <name>tNumberTestPanel</name>
    <message>
        <source>Numbers Matched</source>
        <translation>Bons numéros</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Nombre</translation>
    </message>
</context>
<context>
    <name>tNumberTestReport</name>
    <message>
        <source>Number Test Results - </source>
        <translation>Résultats de l’essai des numéros - </translation>
    </message>
    <message>
        <source>(No Wheel)
</source>
        <translation>(Aucune roue)
</translation>
    </message>
    <message>
        <source>Your %1 Numbers</source>
        <translation>Vos %1 numéros</translation>
    </message>
    <message>
        <source>Numbers Matched</source>
        <translation>Bons numéros</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Nombre</translation>
    </message>
</context>
<context>
    <name>tOddsChartView</name>
    <message>
        <source>No figures yet.</source>
        <translation>Pas encore de chiffres.</translation>
    </message>
    <message>
        <source>No prize</source>
        <translation>Aucun lot</translation>
    </message>
    <message>
        <source>Best ticket</source>
        <translation>Meilleur billet</translation>
    </message>
    <message>
        <source>all but 1 in 99,999,999  /  all but 1 in 99,999,999</source>
        <translation>tous sauf 1 sur 99 999 999  /  tous sauf 1 sur 99 999 999</translation>
    </message>
    <message>
        <source>This wheel</source>
        <translation>Cette roue</translation>
    </message>
    <message>
        <source>Random tickets</source>
        <translation>Billets au hasard</translation>
    </message>
    <message>
        <source>1 in 10^%1</source>
        <translation>1 sur 10^%1</translation>
    </message>
</context>
<context>
    <name>tOddsGame</name>
    <message>
        <source>The game&apos;s numbers must run from 1 to between 2 and %1.</source>
        <translation>Les numéros du jeu doivent aller de 1 à un nombre entre 2 et %1.</translation>
    </message>
    <message>
        <source>A drawing must hold between 1 and %1 numbers.</source>
        <translation>Un tirage doit compter de 1 à %1 numéros.</translation>
    </message>
    <message>
        <source>The wheel&apos;s tickets hold more numbers than the game has.</source>
        <translation>Les billets de la roue contiennent plus de numéros que le jeu n’en a.</translation>
    </message>
    <message>
        <source>A drawing may hold at most %1 bonus numbers.</source>
        <translation>Un tirage compte au plus %1 numéros complémentaires.</translation>
    </message>
    <message>
        <source>The power numbers must run from 1 to between %1 and %2.</source>
        <translation>Les numéros Power doivent aller de 1 à un nombre entre %1 et %2.</translation>
    </message>
    <message>
        <source>Odds are counted for at most one bonus number from the main numbers.</source>
        <translation>Les probabilités se comptent pour au plus un numéro complémentaire tiré parmi les numéros principaux.</translation>
    </message>
    <message>
        <source>A drawing must leave a number for the bonus number.</source>
        <translation>Un tirage doit laisser un numéro pour le numéro complémentaire.</translation>
    </message>
    <message>
        <source> + bonus</source>
        <translation> + complémentaire</translation>
    </message>
</context>
<context>
    <name>tOddsReport</name>
    <message>
        <source> Odds </source>
        <translation> Probabilités </translation>
    </message>
    <message>
        <source>%1 (%2), %3 possible drawings</source>
        <translation>%1 (%2), %3 tirages possibles</translation>
    </message>
    <message>
        <source>This wheel (%1 tickets)</source>
        <translation>Cette roue (%1 billets)</translation>
    </message>
    <message>
        <source>%1 random tickets</source>
        <translation>%1 billets au hasard</translation>
    </message>
</context>
<context>
    <name>tOnlineServices</name>
    <message>
        <source>Your </source>
        <translation>Votre </translation>
    </message>
    <message>
        <source> has been Updated</source>
        <translation> a été mis à jour</translation>
    </message>
    <message>
        <source>Quorvex web site was checked and there are no upgrades to this program available at this time.</source>
        <translation>Le site Web de Quorvex a été consulté : aucune mise à niveau de ce programme n’est offerte pour le moment.</translation>
    </message>
    <message>
        <source>The newest version available is </source>
        <translation>La version la plus récente offerte est </translation>
    </message>
    <message>
        <source>. This is not newer </source>
        <translation>. Elle n’est pas plus récente </translation>
    </message>
    <message>
        <source>than the version you are using.</source>
        <translation>que celle que vous utilisez.</translation>
    </message>
    <message>
        <source>Upgrade Available</source>
        <translation>Mise à niveau offerte</translation>
    </message>
    <message>
        <source>A new version of </source>
        <translation>Une nouvelle version de </translation>
    </message>
    <message>
        <source> is available </source>
        <translation> est offerte </translation>
    </message>
    <message>
        <source>for a free upgrade. The new version is build number %1.</source>
        <translation>en mise à niveau gratuite. La nouvelle version porte le numéro %1.</translation>
    </message>
    <message>
        <source>Install the new version now?</source>
        <translation>Installer la nouvelle version maintenant?</translation>
    </message>
    <message>
        <source>Message from Quorvex</source>
        <translation>Message de Quorvex</translation>
    </message>
    <message>
        <source>A new message to users of this program is available from Quorvex. Do you want to view this message now?</source>
        <translation>Quorvex offre un nouveau message aux utilisateurs de ce programme. Voulez-vous le lire maintenant?</translation>
    </message>
    <message>
        <source>Don&apos;t offer this message again.</source>
        <translation>Ne plus offrir ce message.</translation>
    </message>
    <message>
        <source>The Quorvex web site was checked and there are no new messages from Quorvex.</source>
        <translation>Le site Web de Quorvex a été consulté : aucun nouveau message de Quorvex.</translation>
    </message>
    <message>
        <source>Check for Message from Quorvex</source>
        <translation>Chercher un message de Quorvex</translation>
    </message>
    <message>
        <source>Unable to access the Internet or the Quorvex web site. Please try again later. If this problem persists please contact Quorvex by phone or email.</source>
        <translation>Impossible de joindre Internet ou le site Web de Quorvex. Réessayez plus tard. Si le problème persiste, communiquez avec Quorvex par téléphone ou par courriel.</translation>
    </message>
    <message>
        <source>Unable to access the Internet or the Quorvex web site. If you are sure you are connected to the Internet please try again later. If this problem persists please advise Quorvex of this problem via email.</source>
        <translation>Impossible de joindre Internet ou le site Web de Quorvex. Si vous êtes sûr d’être connecté à Internet, réessayez plus tard. Si le problème persiste, signalez-le à Quorvex par courriel.</translation>
    </message>
</context>
<context>
    <name>tPickerModel</name>
    <message>
        <source>&amp;Balanced Random</source>
        <translation>Hasard &amp;équilibré</translation>
    </message>
    <message>
        <source>&amp;Random Numbers</source>
        <translation>Numéros au &amp;hasard</translation>
    </message>
    <message>
        <source>&amp;Most Hitting Numbers</source>
        <translation>Numéros les plus &amp;sortis</translation>
    </message>
    <message>
        <source>&amp;Least Hitting Numbers</source>
        <translation>Numéros les &amp;moins sortis</translation>
    </message>
    <message>
        <source>Most R&amp;ecent Numbers</source>
        <translation>Numéros les plus &amp;récents</translation>
    </message>
    <message>
        <source>&amp;Oldest Numbers</source>
        <translation>Numéros les plus &amp;anciens</translation>
    </message>
    <message>
        <source>&amp;Special Mix</source>
        <translation>&amp;Mélange spécial</translation>
    </message>
    <message>
        <source>O* Keen &amp;Picks (Balanced)</source>
        <translation>Choix O* &amp;Keen (équilibrés)</translation>
    </message>
    <message>
        <source>O1 Keen &amp;Picks (Balanced)</source>
        <translation>Choix O1 &amp;Keen (équilibrés)</translation>
    </message>
    <message>
        <source>O* Keen Picks (Not Balanced)</source>
        <translation>Choix O* Keen (non équilibrés)</translation>
    </message>
    <message>
        <source>O1 Keen Picks (Not Balanced)</source>
        <translation>Choix O1 Keen (non équilibrés)</translation>
    </message>
    <message>
        <source>Selects random numbers.</source>
        <translation>Choisit des numéros au hasard.</translation>
    </message>
    <message>
        <source>Select numbers that have hit the most.</source>
        <translation>Choisit les numéros les plus sortis.</translation>
    </message>
    <message>
        <source>Select numbers that have hit the least.</source>
        <translation>Choisit les numéros les moins sortis.</translation>
    </message>
    <message>
        <source>Selects numbers that have hit most recently.</source>
        <translation>Choisit les numéros sortis le plus récemment.</translation>
    </message>
    <message>
        <source>Selects numbers that have skipped the most drawings.</source>
        <translation>Choisit les numéros absents depuis le plus de tirages.</translation>
    </message>
    <message>
        <source>Randomly Selects 1/3rd Most Hitting Numbers, 1/3rd Mid range hitting numbers, and 1/3rd lowest hitting numbers.</source>
        <translation>Choisit au hasard 1/3 de numéros parmi les plus sortis, 1/3 parmi les moyens et 1/3 parmi les moins sortis.</translation>
    </message>
    <message>
        <source>The LOW and HIGH range settings do not match.</source>
        <translation>Les bornes BASSE et HAUTE ne correspondent pas.</translation>
    </message>
    <message>
        <source>The HIGH range setting does not match.</source>
        <translation>La borne HAUTE ne correspond pas.</translation>
    </message>
    <message>
        <source>The LOW range setting does not match.</source>
        <translation>La borne BASSE ne correspond pas.</translation>
    </message>
    <message>
        <source>History fill options require that both the LOW and HIGH range settings match the selected history file. </source>
        <translation>Les options de remplissage par l’historique demandent que les bornes BASSE et HAUTE de la plage correspondent au fichier d’historique choisi. </translation>
    </message>
    <message>
        <source> Please change the range if you want to use these fill options.</source>
        <translation> Changez la plage pour utiliser ces options de remplissage.</translation>
    </message>
    <message>
        <source>Pick %1 Win %1 with %1 Right %2</source>
        <translation>Choix %1, gain %1 avec %1 bons %2</translation>
    </message>
    <message>
        <source>%1 Combinations%2</source>
        <translation>%1 combinaisons%2</translation>
    </message>
    <message>
        <source>Your %1 Numbers to Wheel</source>
        <translation>Vos %1 numéros à mettre en roue</translation>
    </message>
    <message>
        <source>Click your %1 numbers</source>
        <translation>Cliquez sur vos %1 numéros</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>Range %1-%2</source>
        <translation>Plage %1-%2</translation>
    </message>
    <message>
        <source>Number Range is set for %1 to %2. Click here to change the range.</source>
        <translation>La plage de numéros va de %1 à %2. Cliquez ici pour la changer.</translation>
    </message>
    <message>
        <source>Selected Low [%1-%2] and High Numbers [%3-%4].</source>
        <translation>Numéros bas [%1-%2] et hauts [%3-%4] choisis.</translation>
    </message>
</context>
<context>
    <name>tQvh</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>tRangeRules</name>
    <message>
        <source>%1 Range - %2</source>
        <translation>%1 la plage - %2</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Régler</translation>
    </message>
    <message>
        <source>RANGE affects Win Checking, and Test Drive results
and drawings considered by some ZKVR filters.
Changes made affect ONLY this program.</source>
        <translation>La PLAGE touche la vérification des gains, les résultats de l’essai
et les tirages pris en compte par certains filtres ZKVR.
Les changements ne touchent QUE ce programme.</translation>
    </message>
    <message>
        <source>Hide %1 number%2</source>
        <translation>Masquer le%2 numéro%2 %1</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source> + pb %1/%2</source>
        <translation> + pb %1/%2</translation>
    </message>
</context>
<context>
    <name>tSavedWheelListModel</name>
    <message>
        <source>Double-Click to open this wheel. Right click for more options.</source>
        <translation>Double-cliquez pour ouvrir cette roue. Clic droit pour d’autres options.</translation>
    </message>
    <message>
        <source>This is the date and time your wheel was saved.</source>
        <translation>La date et l’heure où votre roue a été enregistrée.</translation>
    </message>
    <message>
        <source>The Bet size of each combination.</source>
        <translation>La taille de mise de chaque combinaison.</translation>
    </message>
    <message>
        <source>How many numbers are used in the wheel.</source>
        <translation>Combien de numéros la roue utilise.</translation>
    </message>
    <message>
        <source>How many Power Numbers are used by the wheel.</source>
        <translation>Combien de numéros Power la roue utilise.</translation>
    </message>
    <message>
        <source>The Poolsize used when selecting numbers.</source>
        <translation>La taille du bassin utilisée pour choisir les numéros.</translation>
    </message>
    <message>
        <source>Y if the wheel is filtered, N if it is a full wheel.</source>
        <translation>Y si la roue est filtrée, N si c’est une roue complète.</translation>
    </message>
    <message>
        <source>Your description of this wheel.</source>
        <translation>Votre description de cette roue.</translation>
    </message>
    <message>
        <source>The number of combinations in this wheel.</source>
        <translation>Le nombre de combinaisons de cette roue.</translation>
    </message>
</context>
<context>
    <name>tSavedWheels</name>
    <message>
        <source>The file is locked by another process</source>
        <translation>Le fichier est verrouillé par un autre processus</translation>
    </message>
    <message>
        <source>It is not a regular file (a FIFO, socket or device is in its place)</source>
        <translation>Ce n’est pas un fichier ordinaire (un FIFO, un socket ou un périphérique est à sa place)</translation>
    </message>
    <message>
        <source>Saved Wheels file cannot be opened. The error reported by the system is: %1. Please make sure the program is not already running.</source>
        <translation>Le fichier des roues enregistrées ne peut pas être ouvert. Le système signale l’erreur : %1. Vérifiez que le programme n’est pas déjà ouvert.</translation>
    </message>
    <message>
        <source>There is no Saved Wheels file.</source>
        <translation>Il n’y a pas de fichier des roues enregistrées.</translation>
    </message>
    <message>
        <source>The Saved Wheels file has a change that was cut short; the program or a command that changes the store finishes it.</source>
        <translation>Le fichier des roues enregistrées a une modification interrompue; le programme ou une commande qui modifie le fichier la termine.</translation>
    </message>
    <message>
        <source>System error #%1 occurred (%2).</source>
        <translation>L’erreur système no %1 s’est produite (%2).</translation>
    </message>
    <message>
        <source>Saved wheel file is apparently damaged.</source>
        <translation>Le fichier des roues enregistrées semble endommagé.</translation>
    </message>
    <message>
        <source>Saved Wheel File is not proper Format.</source>
        <translation>Le fichier des roues enregistrées n’a pas le bon format.</translation>
    </message>
    <message>
        <source>The Saved Wheels file is not the correct version and cannot be used due to changes in the program. A new empty saved wheel file will be created.

If this were a production release of this program. a conversion would be applied here instead of deleting the the saved wheel file.</source>
        <translation>Le fichier des roues enregistrées n’est pas de la bonne version et ne peut pas être utilisé à cause de changements dans le programme. Un nouveau fichier vide sera créé.

Dans une version finale du programme, une conversion serait faite ici au lieu de supprimer le fichier des roues enregistrées.</translation>
    </message>
    <message>
        <source>Saved Wheel File error: Index is missing entries.</source>
        <translation>Erreur du fichier des roues enregistrées : il manque des entrées à l’index.</translation>
    </message>
    <message>
        <source>

The file could not be set aside (%1), so it was left as it is and saved wheels are not available in this session.</source>
        <translation>

Le fichier n’a pas pu être mis de côté (%1); il a donc été laissé tel quel et les roues enregistrées ne sont pas disponibles pendant cette session.</translation>
    </message>
    <message>
        <source>

The unreadable file was kept as %1.</source>
        <translation>

Le fichier illisible a été gardé sous le nom %1.</translation>
    </message>
    <message>
        <source>This should not happen but we ran out of memory trying to copy the saved wheel file to eliminate the embedded empty space.</source>
        <translation>Cela ne devrait pas arriver, mais la mémoire a manqué pour copier le fichier des roues enregistrées afin d’en retirer l’espace vide.</translation>
    </message>
    <message>
        <source>The Saved Wheels file could not be written: %1. The change was not saved.</source>
        <translation>Le fichier des roues enregistrées n’a pas pu être écrit : %1. La modification n’a pas été enregistrée.</translation>
    </message>
    <message>
        <source>The Saved Wheels file is not open.</source>
        <translation>Le fichier des roues enregistrées n’est pas ouvert.</translation>
    </message>
    <message>
        <source>The Saved Wheels file is open only to be read.</source>
        <translation>Le fichier des roues enregistrées est ouvert en lecture seule.</translation>
    </message>
    <message>
        <source>This wheel has already been saved.</source>
        <translation>Cette roue a déjà été enregistrée.</translation>
    </message>
    <message>
        <source>The wheel was not saved: %1.</source>
        <translation>La roue n’a pas été enregistrée : %1.</translation>
    </message>
</context>
<context>
    <name>tTestDrive</name>
    <message>
        <source>No matches</source>
        <translation>Aucun bon numéro</translation>
    </message>
</context>
<context>
    <name>tTestDriveModel</name>
    <message>
        <source>Draw #</source>
        <translation>Tirage no</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
</context>
<context>
    <name>tTestDriveReport</name>
    <message>
        <source>Test Drive Results - </source>
        <translation>Résultats de l’essai - </translation>
    </message>
    <message>
        <source>Your %1 Numbers</source>
        <translation>Vos %1 numéros</translation>
    </message>
    <message>
        <source>Draw #  </source>
        <translation>Tirage no  </translation>
    </message>
    <message>
        <source>Draw #</source>
        <translation>Tirage no</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Résultats</translation>
    </message>
</context>
<context>
    <name>tTotalsPanel</name>
    <message>
        <source>Match</source>
        <translation>Bons</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Fois</translation>
    </message>
</context>
<context>
    <name>tTypeToFind</name>
    <message>
        <source>Type Filename Letters</source>
        <translation>Tapez les lettres du nom de fichier</translation>
    </message>
</context>
<context>
    <name>tWCNumPad</name>
    <message>
        <source>Pick Numbers to Check</source>
        <translation>Choisir les numéros à vérifier</translation>
    </message>
    <message>
        <source>Click to select/unselect your numbers</source>
        <translation>Cliquez pour choisir ou retirer vos numéros</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1/%2 Selected</source>
        <translation>%1/%2 choisis</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tWheelListModel</name>
    <message>
        <source>Your %1 numbers:</source>
        <translation>Vos %1 numéros :</translation>
    </message>
</context>
<context>
    <name>tWheelListView</name>
    <message>
        <source> Combinations </source>
        <translation> Combinaisons </translation>
    </message>
    <message>
        <source> Line</source>
        <translation> Ligne</translation>
    </message>
    <message>
        <source>Combination</source>
        <translation>Combinaison</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Somme</translation>
    </message>
</context>
<context>
    <name>tWheelOdds</name>
    <message>
        <source>The wheel holds no tickets.</source>
        <translation>La roue ne contient aucun billet.</translation>
    </message>
    <message>
        <source>This wheel is too large to count against every drawing of the game.</source>
        <translation>Cette roue est trop grande pour être comptée sur tous les tirages du jeu.</translation>
    </message>
    <message>
        <source>1 in %1</source>
        <translation>1 sur %1</translation>
    </message>
    <message>
        <source>1 in </source>
        <translation>1 sur </translation>
    </message>
    <message>
        <source>more than 99.99%</source>
        <translation>plus de 99,99 %</translation>
    </message>
    <message>
        <source>less than 0.01%</source>
        <translation>moins de 0,01 %</translation>
    </message>
    <message>
        <source>all but </source>
        <translation>tous sauf </translation>
    </message>
    <message>
        <source>Prize</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Wheel: at least one</source>
        <translation>Roue : au moins un</translation>
    </message>
    <message>
        <source>Wheel: tickets per drawing</source>
        <translation>Roue : billets par tirage</translation>
    </message>
    <message>
        <source>Wheel: std. dev.</source>
        <translation>Roue : écart type</translation>
    </message>
    <message>
        <source>Wheel: best ticket</source>
        <translation>Roue : meilleur billet</translation>
    </message>
    <message>
        <source>Random: at least one</source>
        <translation>Hasard : au moins un</translation>
    </message>
    <message>
        <source>Random: tickets per drawing</source>
        <translation>Hasard : billets par tirage</translation>
    </message>
    <message>
        <source>Random: std. dev.</source>
        <translation>Hasard : écart type</translation>
    </message>
    <message>
        <source>Random: best ticket</source>
        <translation>Hasard : meilleur billet</translation>
    </message>
    <message>
        <source>No prize</source>
        <translation>Aucun lot</translation>
    </message>
    <message>
        <source>Any prize</source>
        <translation>Un lot quelconque</translation>
    </message>
    <message>
        <source>Some of the wheel&apos;s numbers lie outside this game, so its tickets win less often than random ones: it wins a prize in %1 of drawings, %2 random tickets in %3.</source>
        <translation>Certains numéros de la roue sont hors de ce jeu; ses billets gagnent donc moins souvent que des billets au hasard : elle gagne un lot dans %1 des tirages, %2 billets au hasard dans %3.</translation>
    </message>
    <message>
        <source>The wheel wins a prize in %1 of drawings and %2 random tickets in %3, yet both win the same number of prizes per ticket on average: a wheel spreads its prizes differently, it does not change how many you can expect.</source>
        <translation>La roue gagne un lot dans %1 des tirages et %2 billets au hasard dans %3, mais les deux gagnent en moyenne autant de lots par billet : une roue répartit ses lots autrement, elle ne change pas combien vous pouvez en espérer.</translation>
    </message>
</context>
<context>
    <name>tWinInfo</name>
    <message>
        <source>Correct</source>
        <translation>Bons</translation>
    </message>
    <message>
        <source>Match %1 </source>
        <translation>%1 bons </translation>
    </message>
    <message>
        <source>Total Combinations: %1%2</source>
        <translation>Total des combinaisons : %1%2</translation>
    </message>
    <message>
        <source>Full Wheel </source>
        <translation>Roue complète </translation>
    </message>
    <message>
        <source>Pick-%1 Wheel with %2 Numbers</source>
        <translation>Roue choix-%1 sur %2 numéros</translation>
    </message>
    <message>
        <source> and %1 of %2 Power Numbers</source>
        <translation> et %1 de %2 numéros Power</translation>
    </message>
</context>
<context>
    <name>tWinnersModel</name>
    <message>
        <source>No winning tickets</source>
        <translation>Aucun billet gagnant</translation>
    </message>
    <message>
        <source>Win #</source>
        <translation>Gain no</translation>
    </message>
    <message>
        <source>Ticket Number</source>
        <translation>No de billet</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>Bons numéros</translation>
    </message>
    <message>
        <source>Combinations</source>
        <translation>Combinaisons</translation>
    </message>
</context>
<context>
    <name>tWinnersReport</name>
    <message>
        <source>Winning Combinations</source>
        <translation>Combinaisons gagnantes</translation>
    </message>
    <message>
        <source>No winning tickets</source>
        <translation>Aucun billet gagnant</translation>
    </message>
</context>
<context>
    <name>tWrittenFileNote</name>
    <message>
        <source>Written to %1</source>
        <translation>Écrit dans %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Show the folder that holds %1</source>
        <translation>Afficher le dossier qui contient %1</translation>
    </message>
    <message>
        <source>Hide this note</source>
        <translation>Masquer cette note</translation>
    </message>
    <message>
        <source>No program opened %1</source>
        <translation>Aucun programme n’a ouvert %1</translation>
    </message>
    <message>
        <source>No file manager opened the folder of %1</source>
        <translation>Aucun gestionnaire de fichiers n’a ouvert le dossier de %1</translation>
    </message>
</context>
</TS>
