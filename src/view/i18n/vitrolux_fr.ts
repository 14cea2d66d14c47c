<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ControllerWords</name>
    <message>
        <source>Supply on (registers and RAM undefined until a reset)</source>
        <translation>Alimentation établie (registres et RAM indéfinis jusqu&apos;à un reset)</translation>
    </message>
    <message>
        <source>Supply off</source>
        <translation>Alimentation coupée</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>NOP</source>
        <translation>NOP</translation>
    </message>
    <message>
        <source>Function set: PD %1, V %2, H %3</source>
        <translation>Function set : PD %1, V %2, H %3</translation>
    </message>
    <message>
        <source>Display blank</source>
        <translation>Affichage vide</translation>
    </message>
    <message>
        <source>Display all on</source>
        <translation>Affichage tout allumé</translation>
    </message>
    <message>
        <source>Display normal</source>
        <translation>Affichage normal</translation>
    </message>
    <message>
        <source>Display inverse</source>
        <translation>Affichage inversé</translation>
    </message>
    <message>
        <source>Set Y %1</source>
        <translation>Adresse Y %1</translation>
    </message>
    <message>
        <source>Set X %1</source>
        <translation>Adresse X %1</translation>
    </message>
    <message>
        <source>Temperature coefficient %1</source>
        <translation>Coefficient de température %1</translation>
    </message>
    <message>
        <source>Bias system %1 (1/%2)</source>
        <translation>Biais %1 (1/%2)</translation>
    </message>
    <message>
        <source>Vop 0 (VLCD generator off)</source>
        <translation>Vop 0 (générateur VLCD arrêté)</translation>
    </message>
    <message>
        <source>Vop %1 (VLCD %2, clamped from %3)</source>
        <translation>Vop %1 (VLCD %2, limité, demandé %3)</translation>
    </message>
    <message>
        <source>Vop %1 (VLCD %2)</source>
        <translation>Vop %1 (VLCD %2)</translation>
    </message>
    <message>
        <source>Display control %1</source>
        <translation>Commande d&apos;affichage %1</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>Commande %1</translation>
    </message>
    <message>
        <source>1 data byte, bank %1, X %2</source>
        <translation>1 octet de données, banque %1, X %2</translation>
    </message>
    <message>
        <source>%1 data bytes, bank %2, X %3–%4</source>
        <translation>%1 octets de données, banque %2, X %3–%4</translation>
    </message>
    <message>
        <source>%1 data bytes, X %2, banks %3–%4</source>
        <translation>%1 octets de données, X %2, banques %3–%4</translation>
    </message>
    <message>
        <source>%1 data bytes, bank %2 X %3 to bank %4 X %5</source>
        <translation>%1 octets de données, de banque %2 X %3 à banque %4 X %5</translation>
    </message>
    <message>
        <source> (vertical addressing)</source>
        <translation> (adressage vertical)</translation>
    </message>
    <message>
        <source> (power-down: stored, not shown)</source>
        <translation> (power-down : en mémoire, pas affiché)</translation>
    </message>
    <message>
        <source>Frame: %1 data bytes, bank by bank (Set X 0, Set Y 0–5)</source>
        <translation>Image : %1 octets de données, banque par banque (adresse X 0, Y 0–5)</translation>
    </message>
    <message>
        <source>Byte cut short by SCE after 1 bit</source>
        <translation>Octet interrompu par SCE après 1 bit</translation>
    </message>
    <message>
        <source>Byte cut short by SCE after %1 bits</source>
        <translation>Octet interrompu par SCE après %1 bits</translation>
    </message>
    <message>
        <source>Byte cut short by RES after 1 bit</source>
        <translation>Octet interrompu par RES après 1 bit</translation>
    </message>
    <message>
        <source>Byte cut short by RES after %1 bits</source>
        <translation>Octet interrompu par RES après %1 bits</translation>
    </message>
    <message>
        <source>Byte cut short by the supply after 1 bit</source>
        <translation>Octet interrompu par l&apos;alimentation après 1 bit</translation>
    </message>
    <message>
        <source>Byte cut short by the supply after %1 bits</source>
        <translation>Octet interrompu par l&apos;alimentation après %1 bits</translation>
    </message>
    <message>
        <source>1 clock edge with the supply off</source>
        <translation>1 front d&apos;horloge sans alimentation</translation>
    </message>
    <message>
        <source>%1 clock edges with the supply off</source>
        <translation>%1 fronts d&apos;horloge sans alimentation</translation>
    </message>
    <message>
        <source> — warning: </source>
        <translation> — attention : </translation>
    </message>
    <message>
        <source>before the first reset since power-on: result undefined</source>
        <translation>avant le premier reset depuis la mise sous tension : résultat indéfini</translation>
    </message>
    <message>
        <source>a basic-set command sent with H = 1: ignored</source>
        <translation>commande du jeu de base envoyée avec H = 1 : ignorée</translation>
    </message>
    <message>
        <source>an extended-set command sent with H = 0: ignored</source>
        <translation>commande du jeu étendu envoyée avec H = 0 : ignorée</translation>
    </message>
    <message>
        <source>no instruction has this code: ignored</source>
        <translation>aucune instruction n&apos;a ce code : ignorée</translation>
    </message>
    <message>
        <source>DB1 must be 0: ignored</source>
        <translation>DB1 doit valoir 0 : ignorée</translation>
    </message>
    <message>
        <source>X &gt; 83 addresses no RAM</source>
        <translation>X &gt; 83 n&apos;adresse aucune RAM</translation>
    </message>
    <message>
        <source>Y &gt; 5 addresses no RAM</source>
        <translation>Y &gt; 5 n&apos;adresse aucune RAM</translation>
    </message>
    <message>
        <source>no RAM at this address: lost</source>
        <translation>pas de RAM à cette adresse : perdu</translation>
    </message>
    <message>
        <source>lost</source>
        <translation>perdu</translation>
    </message>
</context>
<context>
    <name>FindingWords</name>
    <message>
        <source>no byte decoded</source>
        <translation>aucun octet décodé</translation>
    </message>
    <message>
        <source>data or commands before the first reset after supply-on</source>
        <translation>données ou commandes avant le premier reset après la mise sous tension</translation>
    </message>
    <message>
        <source>no reset after supply-on</source>
        <translation>aucun reset après la mise sous tension</translation>
    </message>
    <message>
        <source>reset later than 30 ms after supply-on (tVHRL)</source>
        <translation>reset plus de 30 ms après la mise sous tension (tVHRL)</translation>
    </message>
    <message>
        <source>reset pulse shorter than 100 ns (tWL(RES))</source>
        <translation>impulsion de reset de moins de 100 ns (tWL(RES))</translation>
    </message>
    <message>
        <source>RES never went high after supply-on: the controller stayed in reset</source>
        <translation>RES jamais remonté après la mise sous tension : le contrôleur est resté en reset</translation>
    </message>
    <message>
        <source>bytes while RES was low: ignored by the controller</source>
        <translation>octets pendant que RES était bas : ignorés par le contrôleur</translation>
    </message>
    <message>
        <source>byte cut short</source>
        <translation>octet interrompu</translation>
    </message>
    <message>
        <source>SCLK faster than 4 MHz (cycle under 250 ns)</source>
        <translation>SCLK plus rapide que 4 MHz (période sous 250 ns)</translation>
    </message>
    <message>
        <source>SCLK high shorter than 100 ns (tWH1)</source>
        <translation>SCLK haut moins de 100 ns (tWH1)</translation>
    </message>
    <message>
        <source>SCLK low shorter than 100 ns (tWL1)</source>
        <translation>SCLK bas moins de 100 ns (tWL1)</translation>
    </message>
    <message>
        <source>SCE set-up before SCLK under 60 ns (tSU2)</source>
        <translation>établissement de SCE avant SCLK sous 60 ns (tSU2)</translation>
    </message>
    <message>
        <source>SCE hold after SCLK under 100 ns (tH2)</source>
        <translation>maintien de SCE après SCLK sous 100 ns (tH2)</translation>
    </message>
    <message>
        <source>SCE high shorter than 100 ns (tWH2)</source>
        <translation>SCE haut moins de 100 ns (tWH2)</translation>
    </message>
    <message>
        <source>SDIN set-up before SCLK under 100 ns (tSU4)</source>
        <translation>établissement de SDIN avant SCLK sous 100 ns (tSU4)</translation>
    </message>
    <message>
        <source>SDIN hold after SCLK under 100 ns (tH4)</source>
        <translation>maintien de SDIN après SCLK sous 100 ns (tH4)</translation>
    </message>
    <message>
        <source>D/C set-up before the eighth SCLK under 100 ns (tSU3)</source>
        <translation>établissement de D/C avant le huitième SCLK sous 100 ns (tSU3)</translation>
    </message>
    <message>
        <source>D/C hold after the eighth SCLK under 100 ns (tH3)</source>
        <translation>maintien de D/C après le huitième SCLK sous 100 ns (tH3)</translation>
    </message>
    <message>
        <source>command of the other instruction set</source>
        <translation>commande de l&apos;autre jeu d&apos;instructions</translation>
    </message>
    <message>
        <source>command byte that no instruction matches</source>
        <translation>octet de commande qui ne correspond à aucune instruction</translation>
    </message>
    <message>
        <source>address out of the RAM (X &gt; 83 or Y &gt; 5)</source>
        <translation>adresse hors de la RAM (X &gt; 83 ou Y &gt; 5)</translation>
    </message>
    <message>
        <source>display control with DB1 = 1</source>
        <translation>contrôle d&apos;affichage avec DB1 = 1</translation>
    </message>
    <message>
        <source>display data while powered down</source>
        <translation>données d&apos;affichage en mode veille (power-down)</translation>
    </message>
    <message>
        <source>capture too coarse</source>
        <translation>capture trop grossière</translation>
    </message>
    <message>
        <source>capture starts mid-stream</source>
        <translation>capture commencée en plein trafic</translation>
    </message>
    <message>
        <source>capture starts inside a byte</source>
        <translation>capture commencée au milieu d&apos;un octet</translation>
    </message>
    <message>
        <source>glass</source>
        <translation>verre</translation>
    </message>
</context>
<context>
    <name>ModuleLines</name>
    <message>
        <source>module supply</source>
        <translation>alimentation du module</translation>
    </message>
    <message>
        <source>reset, active low</source>
        <translation>reset, actif au niveau bas</translation>
    </message>
    <message>
        <source>chip enable, active low</source>
        <translation>sélection du circuit, active au niveau bas</translation>
    </message>
    <message>
        <source>data/command</source>
        <translation>haut : donnée, bas : commande</translation>
    </message>
    <message>
        <source>serial clock</source>
        <translation>horloge série</translation>
    </message>
    <message>
        <source>serial data</source>
        <translation>donnée série</translation>
    </message>
</context>
<context>
    <name>PictureMessages</name>
    <message>
        <source>impossible de l&apos;ouvrir</source>
        <translation>impossible de l&apos;ouvrir</translation>
    </message>
    <message>
        <source>l&apos;extension .%1 ne dit pas ce qu&apos;il contient</source>
        <translation>l&apos;extension .%1 ne dit pas ce qu&apos;il contient</translation>
    </message>
    <message>
        <source>extension inconnue</source>
        <translation>extension inconnue</translation>
    </message>
    <message>
        <source>aucune extension ne dit ce qu&apos;il contient</source>
        <translation>aucune extension ne dit ce qu&apos;il contient</translation>
    </message>
    <message>
        <source>image bitmap incorrecte (ses en-têtes, ou des données qu&apos;elle ne peut contenir)</source>
        <translation>image bitmap incorrecte (ses en-têtes, ou des données qu&apos;elle ne peut contenir)</translation>
    </message>
    <message>
        <source>plus court qu&apos;un en-tête de fichier bitmap</source>
        <translation>plus court qu&apos;un en-tête de fichier bitmap</translation>
    </message>
    <message>
        <source>ce n&apos;est pas une image lisible (%1)</source>
        <translation>ce n&apos;est pas une image lisible (%1)</translation>
    </message>
    <message>
        <source>ce n&apos;est pas une image lisible</source>
        <translation>ce n&apos;est pas une image lisible</translation>
    </message>
    <message>
        <source>plus de %1 images</source>
        <translation>plus de %1 images</translation>
    </message>
    <message>
        <source>plus de %1 Mo</source>
        <translation>plus de %1 Mo</translation>
    </message>
    <message>
        <source>trop grande pour être décodée : %1 × %2 pixels occupent %3 Mo, plus que la limite de %4 Mo</source>
        <translation>trop grande pour être décodée : %1 × %2 pixels occupent %3 Mo, plus que la limite de %4 Mo</translation>
    </message>
    <message>
        <source>plus court qu&apos;un fichier image (%1 octets)</source>
        <translation>plus court qu&apos;un fichier image (%1 octets)</translation>
    </message>
    <message>
        <source>nom de fichier inutilisable</source>
        <translation>nom de fichier inutilisable</translation>
    </message>
    <message>
        <source>illisible (erreur d&apos;entrée-sortie %1)</source>
        <translation>illisible (erreur d&apos;entrée-sortie %1)</translation>
    </message>
    <message>
        <source>c&apos;est un tube nommé (FIFO), pas un fichier ordinaire</source>
        <translation>c&apos;est un tube nommé (FIFO), pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>c&apos;est un périphérique, pas un fichier ordinaire</source>
        <translation>c&apos;est un périphérique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>c&apos;est une socket, pas un fichier ordinaire</source>
        <translation>c&apos;est une socket, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>il a raccourci pendant la lecture</source>
        <translation>il a raccourci pendant la lecture</translation>
    </message>
    <message>
        <source>dossier introuvable</source>
        <translation>dossier introuvable</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>plus de place sur le disque</translation>
    </message>
    <message>
        <source>fichier trop grand</source>
        <translation>fichier trop grand</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire (seuls ceux-là sont remplacés)</source>
        <translation>ce n&apos;est pas un fichier ordinaire (seuls ceux-là sont remplacés)</translation>
    </message>
    <message>
        <source>impossible de l&apos;écrire</source>
        <translation>impossible de l&apos;écrire</translation>
    </message>
    <message>
        <source>%1 valeurs là où il en faut %2</source>
        <translation>%1 valeurs là où il en faut %2</translation>
    </message>
    <message>
        <source>la valeur %1 n&apos;est pas un octet : « %2 »</source>
        <translation>la valeur %1 n&apos;est pas un octet : « %2 »</translation>
    </message>
    <message>
        <source>aucune « { » n&apos;ouvre le tableau</source>
        <translation>aucune « { » n&apos;ouvre le tableau</translation>
    </message>
    <message>
        <source>aucune « } » ne ferme le tableau</source>
        <translation>aucune « } » ne ferme le tableau</translation>
    </message>
    <message>
        <source>%1 octets là où il en faut %2</source>
        <translation>%1 octets là où il en faut %2</translation>
    </message>
    <message>
        <source>plus de %1 octets</source>
        <translation>plus de %1 octets</translation>
    </message>
    <message>
        <source>fichier introuvable</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <source>opération interdite</source>
        <translation>opération interdite</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>un élément du chemin n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>trop de liens symboliques</translation>
    </message>
    <message>
        <source>nom trop long</source>
        <translation>nom trop long</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie</source>
        <translation>erreur d&apos;entrée-sortie</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>aucun périphérique derrière ce nom</source>
        <translation>aucun périphérique derrière ce nom</translation>
    </message>
    <message>
        <source>disposition %1</source>
        <translation>disposition %1</translation>
    </message>
    <message>
        <source> ; choisissez la disposition des octets dans l&apos;import</source>
        <translation> ; choisissez la disposition des octets dans l&apos;import</translation>
    </message>
    <message>
        <source>, celle que le fichier indique</source>
        <translation>, celle que le fichier indique</translation>
    </message>
    <message>
        <source>illisible (%1)</source>
        <translation>illisible (%1)</translation>
    </message>
    <message>
        <source>« %1 » : %2</source>
        <translation>« %1 » : %2</translation>
    </message>
    <message>
        <source>« %1 » est le point d&apos;entrée du programme : choisissez un autre nom</source>
        <translation>« %1 » est le point d&apos;entrée du programme : choisissez un autre nom</translation>
    </message>
    <message>
        <source>« %1 » est un mot-clé du C ou du C++</source>
        <translation>« %1 » est un mot-clé du C ou du C++</translation>
    </message>
    <message>
        <source>« %1 » est réservé au compilateur (__ où que ce soit, ou _ suivi d&apos;une majuscule en tête)</source>
        <translation>« %1 » est réservé au compilateur (__ où que ce soit, ou _ suivi d&apos;une majuscule en tête)</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un nom C : des lettres ASCII, des chiffres et _, sans chiffre en tête</source>
        <translation>« %1 » n&apos;est pas un nom C : des lettres ASCII, des chiffres et _, sans chiffre en tête</translation>
    </message>
</context>
<context>
    <name>vitrolux::ExportDialog</name>
    <message>
        <source>Tableau C (.h)</source>
        <translation>Tableau C (.h)</translation>
    </message>
    <message>
        <source>Tableau C</source>
        <translation>Tableau C</translation>
    </message>
    <message>
        <source>XBM (.xbm)</source>
        <translation>XBM (.xbm)</translation>
    </message>
    <message>
        <source>Image XBM</source>
        <translation>Image XBM</translation>
    </message>
    <message>
        <source>PBM (.pbm)</source>
        <translation>PBM (.pbm)</translation>
    </message>
    <message>
        <source>Image PBM</source>
        <translation>Image PBM</translation>
    </message>
    <message>
        <source>Octets bruts (.bin)</source>
        <translation>Octets bruts (.bin)</translation>
    </message>
    <message>
        <source>Octets bruts</source>
        <translation>Octets bruts</translation>
    </message>
    <message>
        <source>PNG des pixels (.png)</source>
        <translation>PNG des pixels (.png)</translation>
    </message>
    <message>
        <source>Image PNG</source>
        <translation>Image PNG</translation>
    </message>
    <message>
        <source>PNG du verre (.png)</source>
        <translation>PNG du verre (.png)</translation>
    </message>
    <message>
        <source>Exporter pour le firmware</source>
        <translation>Exporter pour le firmware</translation>
    </message>
    <message>
        <source>d&apos;après le nom du fichier</source>
        <translation>d&apos;après le nom du fichier</translation>
    </message>
    <message>
        <source>PROGMEM (flash d&apos;un AVR)</source>
        <translation>PROGMEM (flash d&apos;un AVR)</translation>
    </message>
    <message>
        <source>pixels, le coin haut gauche de l&apos;image</source>
        <translation>pixels, le coin haut gauche de l&apos;image</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Octets</source>
        <translation>Octets</translation>
    </message>
    <message>
        <source>Taille</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Échelle (PNG)</source>
        <translation>Échelle (PNG)</translation>
    </message>
    <message>
        <source>Aperçu du code</source>
        <translation>Aperçu du code</translation>
    </message>
    <message numerus="yes">
        <source>%n octets</source>
        <translation>
            <numerusform>%n octet</numerusform>
            <numerusform>%n octets</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>vitrolux::ImportDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Importer une image</source>
        <translation>Importer une image</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Bayer 4 × 4</source>
        <translation>Bayer 4 × 4</translation>
    </message>
    <message>
        <source>Bayer 8 × 8</source>
        <translation>Bayer 8 × 8</translation>
    </message>
    <message>
        <source>Floyd-Steinberg</source>
        <translation>Floyd-Steinberg</translation>
    </message>
    <message>
        <source>Atkinson</source>
        <translation>Atkinson</translation>
    </message>
    <message>
        <source>Coin haut gauche, sans échelle</source>
        <translation>Coin haut gauche, sans échelle</translation>
    </message>
    <message>
        <source>Ajustée</source>
        <translation>Ajustée</translation>
    </message>
    <message>
        <source>Étirée</source>
        <translation>Étirée</translation>
    </message>
    <message>
        <source>Centrée, sans échelle</source>
        <translation>Centrée, sans échelle</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>90°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>270°</source>
        <translation>270°</translation>
    </message>
    <message>
        <source>Gauche-droite</source>
        <translation>Gauche-droite</translation>
    </message>
    <message>
        <source>Haut-bas</source>
        <translation>Haut-bas</translation>
    </message>
    <message>
        <source>Inverser</source>
        <translation>Inverser</translation>
    </message>
    <message>
        <source>%1 × %2, %3</source>
        <translation>%1 × %2, %3</translation>
    </message>
    <message>
        <source>Seuil</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>Tramage</source>
        <translation>Tramage</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Miroir</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>Octets (C, .bin)</source>
        <translation>Octets (C, .bin)</translation>
    </message>
    <message>
        <source>Tableau reconnu</source>
        <translation>Tableau reconnu</translation>
    </message>
    <message>
        <source>Image actuelle</source>
        <translation>Image actuelle</translation>
    </message>
    <message>
        <source>Aperçu</source>
        <translation>Aperçu</translation>
    </message>
</context>
<context>
    <name>vitrolux::TForm1</name>
    <message>
        <source>Crayon</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>Ligne</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Rectangle plein</source>
        <translation>Rectangle plein</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Ellipse pleine</source>
        <translation>Ellipse pleine</translation>
    </message>
    <message>
        <source>Remplir une zone</source>
        <translation>Remplir une zone</translation>
    </message>
    <message>
        <source>Sélection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Outils</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Rétablir</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Couper</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Coller</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Importer une image…</source>
        <translation>Importer une image…</translation>
    </message>
    <message>
        <source>Exporter pour le firmware…</source>
        <translation>Exporter pour le firmware…</translation>
    </message>
    <message>
        <source>Le presse-papiers ne contient pas d&apos;image</source>
        <translation>Le presse-papiers ne contient pas d&apos;image</translation>
    </message>
    <message>
        <source>Le presse-papiers ne contient pas d&apos;image lisible : %1</source>
        <translation>Le presse-papiers ne contient pas d&apos;image lisible : %1</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Tous les fichiers (%1)</source>
        <translation>Tous les fichiers (%1)</translation>
    </message>
</context>
</TS>
