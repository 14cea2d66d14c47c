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
</TS>
