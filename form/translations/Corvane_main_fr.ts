<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>MainWindow</name>
    <message>
        <source>Project &amp;&amp; Profiles</source>
        <translation>Projet &amp;&amp; profils</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Synchro points</source>
        <translation>Points de synchro</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Synchro points are used to :&lt;br/&gt;- synchronise the movements of left and right axis&lt;br/&gt;- recalculate kerf on each toolpath portions (delimited by two synchro points) on left and right profiles&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Synchro points are fundamental to acheived a good result&lt;/span&gt;, as the length of the synchronized portions can be alternatively greater or lower on root and tip profile, so the kerf must be recalculated for each portion and side according to the local cutting speed.&lt;/p&gt;&lt;p&gt;That&apos;s why Corvane Plumex uses :&lt;br/&gt;-&lt;span style=&quot; font-weight:600;&quot;&gt; G93 feedrate&lt;/span&gt; : each motion command include the time in milliseconds to reach next point, instead of the speed (as the speed can differ between left and right axis)&lt;br/&gt;- &lt;span style=&quot; font-weight:600;&quot;&gt;self-adaptative kerf calculations &lt;/span&gt;: each segment is offseted according to the local speed (so the offset can be diffrent between each segment and between left and right axis)&lt;/p&gt;&lt;p&gt;The result can be verified on (graphically and with the integrated simulator) :&lt;br/&gt;- the 2D plots in the &amp;quot;block &amp;amp; Extra cuttings&amp;quot; tab, that will show the wire trajectory on the two profiles&lt;br/&gt;- the 2D plot and the 3D view in the &amp;quot;Global view&amp;quot; tab, that will show to entire wire trajectory and the resulting surface&lt;/p&gt;&lt;p&gt;On loading or modifying a profile, the program calculates automatically leading and trailing edges points on root and tip profiles and use them as synchro points :&lt;br/&gt;- one at trailing edge on upper side (wire entry)&lt;br/&gt;- one at leading edge&lt;br/&gt;- one at traling edge on lower side (wire exit)&lt;/p&gt;&lt;p&gt;For standard profiles (e.g. wing section), these points are generaly sufficient to have a correct result.&lt;br/&gt;For complex profiles (e.g. fuses or wing section with spar), it is usualy required to set up synchronisation points manually to force the wire to pass at precise locations simultaneously (for example, a corner or the entry of a hole). Synchro point are also needed for the corners of entities with major changes of direction.&lt;/p&gt;&lt;p&gt;To add/remove synchro point(s), click on the point(s) in the graph.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Note :&lt;/span&gt;&lt;br/&gt;The number of synchronisation points must be equal on root and tip profiles.&lt;br/&gt;The trailing edge synchro points (wire entry and exit) are mandatory and can not be modified or removed.&lt;br/&gt;The additional synchro points are usually lost when using covering, as it changes the number of points of profiles.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Les points de synchro servent à :&lt;br/&gt;- synchroniser les mouvements des axes gauche et droit&lt;br/&gt;- recalculer la saignée sur chaque portion de trajectoire (délimitée par deux points de synchro) des profils gauche et droit&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Les points de synchro sont essentiels pour obtenir un bon résultat&lt;/span&gt; : la longueur des portions synchronisées pouvant être tantôt plus grande, tantôt plus petite sur le profil d&apos;emplanture et sur celui du saumon, la saignée doit être recalculée pour chaque portion et chaque côté selon la vitesse de coupe locale.&lt;/p&gt;&lt;p&gt;C&apos;est pourquoi Corvane Plumex utilise :&lt;br/&gt;-&lt;span style=&quot; font-weight:600;&quot;&gt; l&apos;avance G93&lt;/span&gt; : chaque commande de mouvement donne le temps en millisecondes pour atteindre le point suivant, au lieu de la vitesse (car la vitesse peut différer entre les axes gauche et droit)&lt;br/&gt;- &lt;span style=&quot; font-weight:600;&quot;&gt;un calcul de saignée auto-adaptatif &lt;/span&gt;: chaque segment est décalé selon la vitesse locale (le décalage peut donc varier d&apos;un segment à l&apos;autre et entre les axes gauche et droit)&lt;/p&gt;&lt;p&gt;Le résultat peut être vérifié (graphiquement et avec le simulateur intégré) sur :&lt;br/&gt;- les tracés 2D de l&apos;onglet &amp;quot;Bloc &amp;amp; découpes annexes&amp;quot;, qui montrent la trajectoire du fil sur les deux profils&lt;br/&gt;- le tracé 2D et la vue 3D de l&apos;onglet &amp;quot;Vue globale&amp;quot;, qui montrent toute la trajectoire du fil et la surface obtenue&lt;/p&gt;&lt;p&gt;Au chargement ou à la modification d&apos;un profil, le programme calcule automatiquement les points de bord d&apos;attaque et de bord de fuite des profils d&apos;emplanture et de saumon et s&apos;en sert comme points de synchro :&lt;br/&gt;- un au bord de fuite sur l&apos;extrados (entrée du fil)&lt;br/&gt;- un au bord d&apos;attaque&lt;br/&gt;- un au bord de fuite sur l&apos;intrados (sortie du fil)&lt;/p&gt;&lt;p&gt;Pour les profils courants (par ex. une section d&apos;aile), ces points suffisent généralement pour obtenir un résultat correct.&lt;br/&gt;Pour les profils complexes (par ex. un fuselage ou une section d&apos;aile avec longeron), il faut en général placer des points de synchronisation à la main pour obliger le fil à passer en même temps à des endroits précis (par exemple un angle ou l&apos;entrée d&apos;un trou). Des points de synchro sont aussi nécessaires aux angles des entités qui changent fortement de direction.&lt;/p&gt;&lt;p&gt;Pour ajouter ou retirer des points de synchro, cliquez sur ces points dans le graphique.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Remarque :&lt;/span&gt;&lt;br/&gt;Le nombre de points de synchronisation doit être le même sur les profils d&apos;emplanture et de saumon.&lt;br/&gt;Les points de synchro du bord de fuite (entrée et sortie du fil) sont obligatoires et ne peuvent être ni modifiés ni supprimés.&lt;br/&gt;Les points de synchro supplémentaires sont généralement perdus avec un coffrage, car celui-ci change le nombre de points des profils.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profils</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Accepted format :&lt;br/&gt;.dat (Selig)&lt;br/&gt;.dxf (ASCII all versions)&lt;br/&gt;.hpgl&lt;br/&gt;.plt&lt;br/&gt;.prn&lt;br/&gt;.eps&lt;/p&gt;&lt;p&gt;AutoCAD dwg or binary dxf files not handled : use Teigha File Converter to translate them in ASCII dxf.&lt;br/&gt;Link : https://www.opendesign.com/guestfiles/oda_file_converter&lt;/p&gt;&lt;p&gt;dat files should be structured like this :&lt;br/&gt;&lt;span style=&quot; color:#ff00ff;&quot;&gt;header text (comment or name of profile)&lt;br/&gt;1.0000 0.0000&lt;br/&gt;...&lt;br/&gt;0.0000 0.0000&lt;br/&gt;...&lt;br/&gt;1.0000 0.0000&lt;/span&gt;&lt;/p&gt;&lt;p&gt;On loading, the vectoriel geometry (.dxf, etc.) is scaled to length = 1, to be consistant with the .dat format.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Formats acceptés :&lt;br/&gt;.dat (Selig)&lt;br/&gt;.dxf (ASCII, toutes versions)&lt;br/&gt;.hpgl&lt;br/&gt;.plt&lt;br/&gt;.prn&lt;br/&gt;.eps&lt;/p&gt;&lt;p&gt;Les fichiers AutoCAD dwg et dxf binaires ne sont pas pris en charge : utilisez Teigha File Converter pour les convertir en dxf ASCII.&lt;br/&gt;Lien : https://www.opendesign.com/guestfiles/oda_file_converter&lt;/p&gt;&lt;p&gt;Les fichiers dat doivent être structurés ainsi :&lt;br/&gt;&lt;span style=&quot; color:#ff00ff;&quot;&gt;texte d&apos;en-tête (commentaire ou nom du profil)&lt;br/&gt;1.0000 0.0000&lt;br/&gt;...&lt;br/&gt;0.0000 0.0000&lt;br/&gt;...&lt;br/&gt;1.0000 0.0000&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Au chargement, la géométrie vectorielle (.dxf, etc.) est mise à l&apos;échelle à une longueur de 1, pour être cohérente avec le format .dat.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Load tip</source>
        <translation>Charger le saumon</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Complexes is a nice tool to :&lt;br/&gt;- convert a .dxf file to .dat&lt;br/&gt;- modify point by point a profile&lt;br/&gt;- reverse the order of the points&lt;br/&gt;- create a profile with text (see documention)&lt;/p&gt;&lt;p&gt;Not so easy to use at the first time, but it worth the pain...&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Complexes est un outil pratique pour :&lt;br/&gt;- convertir un fichier .dxf en .dat&lt;br/&gt;- modifier un profil point par point&lt;br/&gt;- inverser l&apos;ordre des points&lt;br/&gt;- créer un profil à partir d&apos;un texte (voir la documentation)&lt;/p&gt;&lt;p&gt;Pas si simple à prendre en main au début, mais il en vaut la peine...&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Load from &apos;Complexes&apos;</source>
        <translation>Charger depuis &apos;Complexes&apos;</translation>
    </message>
    <message>
        <source>Load root</source>
        <translation>Charger l&apos;emplanture</translation>
    </message>
    <message>
        <source>Scale to chords</source>
        <translation>Mettre à l&apos;échelle des cordes</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Mouse interaction on plots&lt;/span&gt;&lt;/p&gt;&lt;p&gt;- left button clic : select / unselect synchro point&lt;br/&gt;- right button clic : show menu&lt;/p&gt;&lt;p&gt;- left button pressed + drag : dynamic pan&lt;br/&gt;- middle button pressed + drag : zoom window&lt;br/&gt;- right button pressed + drag : dynamic zoom centered on mouse position, points selection box or drag selected points&lt;/p&gt;&lt;p&gt;- scrool : dynamic zoom centered on mouse position&lt;/p&gt;&lt;p&gt;- &apos;&apos;A&apos;&apos; button at left low corner of plots : reset view (= View All in menu)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Utilisation de la souris sur les tracés&lt;/span&gt;&lt;/p&gt;&lt;p&gt;- clic gauche : sélectionner / désélectionner un point de synchro&lt;br/&gt;- clic droit : afficher le menu&lt;/p&gt;&lt;p&gt;- bouton gauche enfoncé + glisser : déplacement de la vue&lt;br/&gt;- bouton du milieu enfoncé + glisser : zoom sur une fenêtre&lt;br/&gt;- bouton droit enfoncé + glisser : zoom dynamique centré sur la souris, cadre de sélection de points ou déplacement des points sélectionnés&lt;/p&gt;&lt;p&gt;- molette : zoom dynamique centré sur la position de la souris&lt;/p&gt;&lt;p&gt;- bouton &apos;&apos;A&apos;&apos; en bas à gauche des tracés : réinitialiser la vue (= View All dans le menu)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Scale &amp;&amp; Modify</source>
        <translation>Échelle &amp;&amp; retouches</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Emplanture</translation>
    </message>
    <message>
        <source>Rotation (°)</source>
        <translation>Rotation (°)</translation>
    </message>
    <message>
        <source>Thickness (%)</source>
        <translation>Épaisseur (%)</translation>
    </message>
    <message>
        <source>Vertically invert</source>
        <translation>Inverser verticalement</translation>
    </message>
    <message>
        <source>Chord (mm)</source>
        <translation>Corde (mm)</translation>
    </message>
    <message>
        <source>TE thickness (mm)</source>
        <translation>Épaisseur BF (mm)</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Saumon</translation>
    </message>
    <message>
        <source>Global (root &amp;&amp; tip)</source>
        <translation>Global (emplanture &amp;&amp; saumon)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Number of points between each pair of controls points&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Nombre de points entre chaque paire de points de contrôle&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Refine profiles change the number of points of the profiles and redistribute them :&lt;br/&gt;- the number of points is applied syncho point to synchro point. For a standard profile with synchro at leading and trailing edge, 101 points give points 0 (trailing edge) to 100 (leading edge) for upper side, and 100 to 200 to lower side&lt;br/&gt;- LE spreading factor reinforce density of points around leading edge as much as the value is more than 1 (1 gives a equirepartition of the points along the profile).&lt;/p&gt;&lt;p&gt;This function is very useful for :&lt;br/&gt;- complex profils : you can use very few points (2 or 4, for ex.) for straight line, or much more for arc or circle.&lt;br/&gt;- adding extra cuts (in &apos;Block &amp;amp; Extra cuttings&apos; tab) on a airfoil : 101 points is perfect to simplify things, or 202 for more accuracy on positioning.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Affiner les profils change le nombre de points des profils et les redistribue :&lt;br/&gt;- le nombre de points s&apos;applique d&apos;un point de synchro au suivant. Pour un profil courant avec des synchros au bord d&apos;attaque et au bord de fuite, 101 points donnent les points 0 (bord de fuite) à 100 (bord d&apos;attaque) sur l&apos;extrados, et 100 à 200 sur l&apos;intrados&lt;br/&gt;- le facteur de répartition BA augmente la densité des points autour du bord d&apos;attaque d&apos;autant plus que sa valeur dépasse 1 (1 donne une répartition uniforme des points le long du profil).&lt;/p&gt;&lt;p&gt;Cette fonction est très utile pour :&lt;br/&gt;- les profils complexes : quelques points suffisent (2 ou 4, par ex.) pour une ligne droite, bien plus pour un arc ou un cercle.&lt;br/&gt;- ajouter des découpes annexes (onglet &apos;Bloc &amp;amp; découpes annexes&apos;) sur un profil d&apos;aile : 101 points simplifient les choses, 202 donnent plus de précision de positionnement.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Refine</source>
        <translation>Affiner</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;The spreading factor allow to change the distribution of the points beween 2 synchonisations points.&lt;/p&gt;&lt;p&gt;This allows e.g. to get more points in the leading edge region.&lt;/p&gt;&lt;p&gt;A value of 1 means a uniform distribution.&lt;/p&gt;&lt;p&gt;A value greater than 1 increases the number of points on the leading edge side.&lt;/p&gt;&lt;p&gt;A value smaller than 1 increases the number of points on the trailing edge side.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Le facteur de répartition modifie la distribution des points entre 2 points de synchronisation.&lt;/p&gt;&lt;p&gt;Il permet par exemple d&apos;avoir plus de points dans la région du bord d&apos;attaque.&lt;/p&gt;&lt;p&gt;Une valeur de 1 donne une répartition uniforme.&lt;/p&gt;&lt;p&gt;Une valeur supérieure à 1 augmente le nombre de points du côté du bord d&apos;attaque.&lt;/p&gt;&lt;p&gt;Une valeur inférieure à 1 augmente le nombre de points du côté du bord de fuite.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>LE spreading factor</source>
        <translation>Facteur de répartition BA</translation>
    </message>
    <message>
        <source>Simplify</source>
        <translation>Simplifier</translation>
    </message>
    <message>
        <source>Covering thickness (mm)</source>
        <translation>Épaisseur coffrage (mm)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Caution :&lt;/span&gt; using covering will invalidate the additional synchro points.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Attention :&lt;/span&gt; un coffrage invalide les points de synchro supplémentaires.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Largest deviation from the outline allowed when points are removed: the larger the criteria, the fewer points are kept&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Écart maximal admis par rapport au contour quand des points sont supprimés : plus le critère est grand, moins il reste de points&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Criteria</source>
        <translation>Critère</translation>
    </message>
    <message>
        <source>Show points</source>
        <translation>Afficher les points</translation>
    </message>
    <message>
        <source>Block &amp;&amp; Extra cuts</source>
        <translation>Bloc &amp;&amp; découpes annexes</translation>
    </message>
    <message>
        <source>Vertical dimensions (mm)</source>
        <translation>Dimensions verticales (mm)</translation>
    </message>
    <message>
        <source>trailing edges</source>
        <translation>bords de fuite</translation>
    </message>
    <message>
        <source>leading edges</source>
        <translation>bords d&apos;attaque</translation>
    </message>
    <message>
        <source>upper sides</source>
        <translation>extrados</translation>
    </message>
    <message>
        <source>lower sides</source>
        <translation>intrados</translation>
    </message>
    <message>
        <source>Block thickness</source>
        <translation>Épaisseur du bloc</translation>
    </message>
    <message>
        <source>Root height / ref.</source>
        <translation>Haut. emplanture / réf.</translation>
    </message>
    <message>
        <source>Tip height / ref.</source>
        <translation>Haut. saumon / réf.</translation>
    </message>
    <message>
        <source>Height ref.</source>
        <translation>Réf. de hauteur</translation>
    </message>
    <message>
        <source>Block horizontal margins (mm)</source>
        <translation>Marges horizontales du bloc (mm)</translation>
    </message>
    <message>
        <source>Trailing edge</source>
        <translation>Bord de fuite</translation>
    </message>
    <message>
        <source>Leading edge</source>
        <translation>Bord d&apos;attaque</translation>
    </message>
    <message>
        <source>Angles at trailing edge</source>
        <translation>Angles au bord de fuite</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Extra cuts</source>
        <translation>Découpes annexes</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Add extra cutting forms by simple line by line syntaxic editor (use &apos;enter&apos; key to end a line).&lt;/p&gt;&lt;p&gt;All forms starts at a given insertion point, that can be different between root and tip, an return to this point before continuing the profile. The wire will follows a junction line to enter the form, then use kerf inside entities to acheived to specified dimensions. The junction line can be positive, zero or negative, to allows any forms like cutting spars, slot, articulations, etc., without worrying about the imprint of the form in the skin of the remains.&lt;/p&gt;&lt;p&gt;&amp;quot;Extra cuts&amp;quot; commands are executed form end to start of the list, so be careful of the ordre of the insertion points (this methode allows to chain forms, see bellow).&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Typical commands :&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; color:#00aa00;&quot;&gt;(This line is a comment)&lt;br/&gt;S; 70;70&lt;br/&gt;L; TE;=; 90;=; 5;=&lt;br/&gt;R; 70;=; -90;=; 5;=; 10;=; 5;=&lt;br/&gt;C; 70;=; -90;=; 5;=; 10;=&lt;br/&gt;D; 70;=; -90;=; 5;=; 10;=&lt;br/&gt;T; 70;=; -90;=; 5;=; 10;=; 10;=&lt;br/&gt;X; LE;=; 0;=; 0;=; 8;=; 1;=; 8;=; 2;=; 10;=&lt;br/&gt;E; TE;=; 10;=; 100;=; -200;=&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Syntax of a line :&lt;/span&gt;&lt;br/&gt;Separator = &apos;;&apos;, space(s) can be use for readability&lt;br/&gt;First letter = command key (capital letter, see &apos;Command key&apos; list), any other character (like &apos;(&apos;) will cause the line to be considered a comment&lt;br/&gt;First pair after key = insertion points at root and tip&lt;br/&gt;Second pair = angle (in degrees) of form relative to the horizontal (trigonometric sense : + = upwards, - = downwards)&lt;br/&gt;Third pair = line insertion length&lt;br/&gt;Other pairs = form dimensions (diameter, width, heigth, etc.) at root and tip, please test to see effect...&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Command keys :&lt;/span&gt;&lt;br/&gt;S = Synchro&lt;br/&gt;L = Line&lt;br/&gt;R = Rectangular&lt;br/&gt;C = Circle&lt;br/&gt;D = Diamond&lt;br/&gt;T = Triangle&lt;br/&gt;X = compleX (can be use for the leading edge, or inside the profile for a recess)&lt;br/&gt;E = Exit (to use only with open profiles that have no return to origin, like letters made by Complexes)&lt;/p&gt;&lt;p&gt;Writing a command key on the editor will propose some example lines, select the appropriate one then press &apos;enter&apos; on the keyboard to insert the line in the editor. Then you can modifiy it according to your needs.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Insertion point can be :&lt;/span&gt;&lt;br/&gt;- the number of the point on the profile : so it is very usefull to use 101 points between synchro points with standard airfoil profiles (that have synchro points at trailing and leading edges), so the upper side points are 0 (trailing edge) to 100 (leading edge) and the lower side points are 101 (next point after leading edge) to 200 (trailing edge)&lt;br/&gt;- LE = find automatically leading edge point&lt;br/&gt;- TE = find automatically trailing edge point (at lower side)&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;The &apos;=&apos; symbol :&lt;/span&gt;&lt;br/&gt;It is used to apply to the tip the value (insertion point, angle, dimension) specified at the root.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Using a form chained to another form :&lt;/span&gt;&lt;br/&gt;As each form add points to the profiles (a line add 2 points, etc.), commands can be chained by using insertion point(s) that preceed next point (in the sens of reading, end to start of command list). Example :&lt;br/&gt;&lt;span style=&quot; color:#00aa00;&quot;&gt;C; 137;=; 180;=; 5;=; 10;=&lt;br/&gt;C; 118;=; 90;=; 7;3; 10;=&lt;/span&gt;&lt;br/&gt;Interpretation : first entity is applied at point 118. As this entity add 26 points (24 for circle and 2 for junction line), the second circle at point 137 is applied 19 points after starting of first circle, so at 3/4 of the first circle. For the 1/4 we will use 125 (= 118 + 7), and for half 131 (= 118 + 13).&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ajoutez des formes de découpe annexes grâce à un éditeur simple, ligne par ligne (touche &apos;Entrée&apos; pour terminer une ligne).&lt;/p&gt;&lt;p&gt;Chaque forme part d&apos;un point d&apos;insertion donné, qui peut différer entre l&apos;emplanture et le saumon, et revient à ce point avant de poursuivre le profil. Le fil suit une ligne de jonction pour entrer dans la forme, puis compense la saignée à l&apos;intérieur des entités pour obtenir les dimensions demandées. La ligne de jonction peut être positive, nulle ou négative, ce qui permet toutes sortes de formes (longerons, rainures, articulations, etc.) sans se soucier de l&apos;empreinte de la forme dans le coffrage des chutes.&lt;/p&gt;&lt;p&gt;Les commandes &amp;quot;Découpes annexes&amp;quot; sont exécutées de la fin vers le début de la liste : attention donc à l&apos;ordre des points d&apos;insertion (cette méthode permet d&apos;enchaîner des formes, voir plus bas).&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Commandes types :&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; color:#00aa00;&quot;&gt;(Cette ligne est un commentaire)&lt;br/&gt;S; 70;70&lt;br/&gt;L; TE;=; 90;=; 5;=&lt;br/&gt;R; 70;=; -90;=; 5;=; 10;=; 5;=&lt;br/&gt;C; 70;=; -90;=; 5;=; 10;=&lt;br/&gt;D; 70;=; -90;=; 5;=; 10;=&lt;br/&gt;T; 70;=; -90;=; 5;=; 10;=; 10;=&lt;br/&gt;X; LE;=; 0;=; 0;=; 8;=; 1;=; 8;=; 2;=; 10;=&lt;br/&gt;E; TE;=; 10;=; 100;=; -200;=&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Syntaxe d&apos;une ligne :&lt;/span&gt;&lt;br/&gt;Séparateur = &apos;;&apos;, les espaces sont permis pour la lisibilité&lt;br/&gt;Première lettre = touche de commande (lettre majuscule, voir la liste &apos;Touches de commande&apos;) ; tout autre caractère (comme &apos;(&apos;) fait de la ligne un commentaire&lt;br/&gt;Première paire après la touche = points d&apos;insertion à l&apos;emplanture et au saumon&lt;br/&gt;Deuxième paire = angle (en degrés) de la forme par rapport à l&apos;horizontale (sens trigonométrique : + = vers le haut, - = vers le bas)&lt;br/&gt;Troisième paire = longueur de la ligne d&apos;insertion&lt;br/&gt;Paires suivantes = dimensions de la forme (diamètre, largeur, hauteur, etc.) à l&apos;emplanture et au saumon ; faites des essais pour voir l&apos;effet...&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Touches de commande :&lt;/span&gt;&lt;br/&gt;S = Synchro&lt;br/&gt;L = Ligne&lt;br/&gt;R = Rectangle&lt;br/&gt;C = Cercle&lt;br/&gt;D = Diamant (losange)&lt;br/&gt;T = Triangle&lt;br/&gt;X = compleXe (pour le bord d&apos;attaque, ou à l&apos;intérieur du profil pour un évidement)&lt;br/&gt;E = Exit, sortie (seulement pour les profils ouverts sans retour à l&apos;origine, comme les lettres créées avec Complexes)&lt;/p&gt;&lt;p&gt;Taper une touche de commande dans l&apos;éditeur propose quelques lignes d&apos;exemple ; choisissez la bonne puis appuyez sur &apos;Entrée&apos; pour insérer la ligne dans l&apos;éditeur. Vous pouvez ensuite l&apos;adapter à vos besoins.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Le point d&apos;insertion peut être :&lt;/span&gt;&lt;br/&gt;- le numéro du point sur le profil : d&apos;où l&apos;intérêt de mettre 101 points entre points de synchro sur les profils d&apos;aile courants (synchros au bord de fuite et au bord d&apos;attaque) ; les points de l&apos;extrados vont alors de 0 (bord de fuite) à 100 (bord d&apos;attaque) et ceux de l&apos;intrados de 101 (point suivant le bord d&apos;attaque) à 200 (bord de fuite)&lt;br/&gt;- LE = recherche automatique du point de bord d&apos;attaque&lt;br/&gt;- TE = recherche automatique du point de bord de fuite (côté intrados)&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Le symbole &apos;=&apos; :&lt;/span&gt;&lt;br/&gt;Il applique au saumon la valeur (point d&apos;insertion, angle, dimension) donnée pour l&apos;emplanture.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Enchaîner une forme sur une autre :&lt;/span&gt;&lt;br/&gt;Comme chaque forme ajoute des points aux profils (une ligne ajoute 2 points, etc.), on peut enchaîner les commandes avec des points d&apos;insertion qui précèdent le point suivant (dans le sens de lecture, de la fin vers le début de la liste). Exemple :&lt;br/&gt;&lt;span style=&quot; color:#00aa00;&quot;&gt;C; 137;=; 180;=; 5;=; 10;=&lt;br/&gt;C; 118;=; 90;=; 7;3; 10;=&lt;/span&gt;&lt;br/&gt;Interprétation : la première entité s&apos;applique au point 118. Comme elle ajoute 26 points (24 pour le cercle et 2 pour la ligne de jonction), le second cercle, au point 137, s&apos;applique 19 points après le début du premier cercle, soit aux 3/4 de celui-ci. Pour le 1/4 on prendrait 125 (= 118 + 7), et pour la moitié 131 (= 118 + 13).&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Show wire toolpath</source>
        <translation>Afficher la trajectoire du fil</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Number of the current point shown on the toolpath in simulation mode, that can be set :&lt;br/&gt;- manually with keybord : to reach a particular point (if you set a too large number, the last point of the profile will be proposed)&lt;br/&gt;- dynamically with : the mouse scroll, the arrow buttons of the button, or the arrow keys on the keyboard&lt;/p&gt;&lt;p&gt;Note : the number of points of the toolpath may differ from the number of points of the profile.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Numéro du point courant affiché sur la trajectoire en mode simulation, réglable :&lt;br/&gt;- au clavier : pour atteindre un point précis (un numéro trop grand donne le dernier point du profil)&lt;br/&gt;- en continu : avec la molette de la souris, les flèches du champ ou les flèches du clavier&lt;/p&gt;&lt;p&gt;Remarque : le nombre de points de la trajectoire peut différer du nombre de points du profil.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>CNC &amp;&amp; Foam</source>
        <translation>CNC &amp;&amp; mousse</translation>
    </message>
    <message>
        <source>CNC configuration</source>
        <translation>Configuration de la CNC</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Heating</source>
        <translation>Chauffe</translation>
    </message>
    <message>
        <source>Apply before cutting (sec)</source>
        <translation>Avant la découpe (s)</translation>
    </message>
    <message>
        <source>Keep after cutting (sec)</source>
        <translation>Après la découpe (s)</translation>
    </message>
    <message>
        <source>Max heating %</source>
        <translation>Chauffe max %</translation>
    </message>
    <message>
        <source>GCode</source>
        <translation>GCode</translation>
    </message>
    <message>
        <source>Start :</source>
        <translation>Début :</translation>
    </message>
    <message>
        <source>End :</source>
        <translation>Fin :</translation>
    </message>
    <message>
        <source>Axis letters</source>
        <translation>Lettres d&apos;axes</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Order of axis letters : left H, left V, right H, right V&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ordre des lettres d&apos;axes : gauche H, gauche V, droite H, droite V&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Heating range</source>
        <translation>Plage de chauffe</translation>
    </message>
    <message>
        <source>OFF, S =</source>
        <translation>Arrêt, S =</translation>
    </message>
    <message>
        <source>ON 100% , S =</source>
        <translation>Actif 100 %, S =</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Usually = 0&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Habituellement = 0&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Usual range for hot wire : S max = 100, 255 or 1000&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Plage usuelle pour un fil chaud : S max = 100, 255 ou 1000&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Axis limits</source>
        <translation>Limites des axes</translation>
    </message>
    <message>
        <source>Speed (mm/s)</source>
        <translation>Vitesse (mm/s)</translation>
    </message>
    <message>
        <source>Travel (mm)</source>
        <translation>Course (mm)</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Distances (mm)</source>
        <translation>Distances (mm)</translation>
    </message>
    <message>
        <source>Left to right axis</source>
        <translation>Entre axes gauche et droit</translation>
    </message>
    <message>
        <source>Left axis to cutting area</source>
        <translation>Axe gauche à zone de coupe</translation>
    </message>
    <message>
        <source>Right axis to cutting area</source>
        <translation>Axe droit à zone de coupe</translation>
    </message>
    <message>
        <source>Left to right max diagonal</source>
        <translation>Diagonale max gauche-droite</translation>
    </message>
    <message>
        <source>Com port</source>
        <translation>Port série</translation>
    </message>
    <message>
        <source>Select port</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Foam configuration</source>
        <translation>Configuration de la mousse</translation>
    </message>
    <message>
        <source>Hot wire calibration</source>
        <translation>Étalonnage du fil chaud</translation>
    </message>
    <message>
        <source>Heating (%)</source>
        <translation>Chauffe (%)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Warning !&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The spindle / hot wire ouput (S) of the CNC machine and the GCode interpreter must be set with :&lt;br/&gt;- S mini value (power off) = 0&lt;br/&gt;- S max value (max power) = 100&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Attention !&lt;/span&gt;&lt;/p&gt;&lt;p&gt;La sortie broche / fil chaud (S) de la machine CNC et l&apos;interpréteur GCode doivent être réglés avec :&lt;br/&gt;- valeur S mini (hors tension) = 0&lt;br/&gt;- valeur S maxi (pleine puissance) = 100&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Nominal</source>
        <translation>Nominale</translation>
    </message>
    <message>
        <source>Half</source>
        <translation>Moitié</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Kerf (mm)</source>
        <translation>Saignée (mm)</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Wire characteristics</source>
        <translation>Caractéristiques du fil</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;How to calibrate hot wire with a given foam&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Step 1, find the nominal speed and heating :&lt;/span&gt;&lt;br/&gt;- put a foam block (minimum 60 mm width and 60 mm lenght to avoid any side effects) on the machine table with nothing to stop the block from moving.&lt;br/&gt;- choose an arbitrary cutting speed : typicaly 2 mm/s for extruded EPS foam and 4 mm/s for expanded white polystyrene.&lt;br/&gt;- make some straight cuts with different % heating (S value) from high to low (for example 100%, 90%, 80%, etc.) until getting the smaller kerf possible but &lt;span style=&quot; text-decoration: underline;&quot;&gt;without the foam block being dragged&lt;/span&gt; (very important : &lt;span style=&quot; text-decoration: underline;&quot;&gt;the hot wire should never come into contact with the foam, which is cut by sublimation&lt;/span&gt;).&lt;br/&gt;- change the speed (by + or - 0.5 mm/s) and do the same heating test.&lt;br/&gt;- when you find a perfect result on the foam, you have found the nominal speed and heating value (for this foam... not every foam !)&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Step 2, measure the kerfs (with the nominal heating) :&lt;/span&gt;&lt;br/&gt;- at nominal cutting speed, make two straight parallel cuts spaced by 10 mm, measure precisely the resulting thickness with a caliper, you have the nominal kerf.&lt;br/&gt;- do the same at half speed and note the resulting kerf.&lt;/p&gt;&lt;p&gt;For example, we respectively measure 9.2 and 8.5 mm, so the nominal kerf is 0.8 mm ( = 10 - 9.2) and the half-speed kerf is 1.5 mm ( = 10 - 8.5).&lt;/p&gt;&lt;p&gt;NOTE :&lt;br/&gt;- the kerf is the width of the groove made by the wire in the foam (equivalent to the diameter of the tool in milling).&lt;br/&gt;- when generating the GCode, it is recommanded to use the nominal speed defined here. But if, for some reasons, you use another speed, the cutting offset will be recalculated in consequence. You can also use another % heating, but be careful as the cutting offset will not be recalculated.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Comment étalonner le fil chaud pour une mousse donnée&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Étape 1, trouver la vitesse et la chauffe nominales :&lt;/span&gt;&lt;br/&gt;- posez un bloc de mousse (au moins 60 mm de large et 60 mm de long pour éviter les effets de bord) sur la table de la machine, sans rien qui l&apos;empêche de bouger.&lt;br/&gt;- choisissez une vitesse de coupe arbitraire : typiquement 2 mm/s pour une mousse extrudée et 4 mm/s pour du polystyrène expansé blanc.&lt;br/&gt;- faites quelques coupes droites avec différents % de chauffe (valeur S), du plus fort au plus faible (par exemple 100 %, 90 %, 80 %, etc.), jusqu&apos;à obtenir la plus petite saignée possible mais &lt;span style=&quot; text-decoration: underline;&quot;&gt;sans que le bloc de mousse soit entraîné&lt;/span&gt; (très important : &lt;span style=&quot; text-decoration: underline;&quot;&gt;le fil chaud ne doit jamais toucher la mousse, qui est coupée par sublimation&lt;/span&gt;).&lt;br/&gt;- changez la vitesse (de + ou - 0,5 mm/s) et refaites le même essai de chauffe.&lt;br/&gt;- quand le résultat sur la mousse est parfait, vous avez trouvé la vitesse et la chauffe nominales (pour cette mousse... pas pour toutes !)&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Étape 2, mesurer les saignées (à la chauffe nominale) :&lt;/span&gt;&lt;br/&gt;- à la vitesse de coupe nominale, faites deux coupes droites parallèles espacées de 10 mm, mesurez précisément l&apos;épaisseur obtenue au pied à coulisse : vous avez la saignée nominale.&lt;br/&gt;- faites de même à demi-vitesse et notez la saignée obtenue.&lt;/p&gt;&lt;p&gt;Par exemple, si l&apos;on mesure respectivement 9,2 et 8,5 mm, la saignée nominale est de 0,8 mm ( = 10 - 9,2) et la saignée à demi-vitesse de 1,5 mm ( = 10 - 8,5).&lt;/p&gt;&lt;p&gt;REMARQUE :&lt;br/&gt;- la saignée est la largeur du sillon creusé par le fil dans la mousse (l&apos;équivalent du diamètre de l&apos;outil en fraisage).&lt;br/&gt;- pour générer le GCode, il est recommandé d&apos;utiliser la vitesse nominale définie ici. Si, pour une raison quelconque, vous utilisez une autre vitesse, le décalage de coupe sera recalculé en conséquence. Vous pouvez aussi utiliser un autre % de chauffe, mais attention : le décalage de coupe ne sera alors pas recalculé.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Guillotine &amp;&amp; Move</source>
        <translation>Guillotine &amp;&amp; déplacement</translation>
    </message>
    <message>
        <source>GRBL commands</source>
        <translation>Commandes GRBL</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Déverrouiller</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>Set position</source>
        <translation>Mémoriser position</translation>
    </message>
    <message>
        <source>Go to position</source>
        <translation>Aller à la position</translation>
    </message>
    <message>
        <source>Start heating</source>
        <translation>Lancer la chauffe</translation>
    </message>
    <message>
        <source>Stop heating</source>
        <translation>Arrêter la chauffe</translation>
    </message>
    <message>
        <source>GRBL</source>
        <translation>GRBL</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Horiztal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Connect to GRBL</source>
        <translation>Connecter à GRBL</translation>
    </message>
    <message>
        <source>Feed rate</source>
        <translation>Avance</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
    <message>
        <source>Clear all messages</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>GRBL status</source>
        <translation>État de GRBL</translation>
    </message>
    <message>
        <source>Disconnect from GRBL</source>
        <translation>Déconnecter de GRBL</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Move (mm)</source>
        <translation>Déplacement (mm)</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Arrière</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Axis to move</source>
        <translation>Axe à déplacer</translation>
    </message>
    <message>
        <source>Right axis</source>
        <translation>Axe droit</translation>
    </message>
    <message>
        <source>Both axis</source>
        <translation>Les deux axes</translation>
    </message>
    <message>
        <source>Left axis</source>
        <translation>Axe gauche</translation>
    </message>
    <message>
        <source>Guillotine</source>
        <translation>Guillotine</translation>
    </message>
    <message>
        <source>Cutting parameters</source>
        <translation>Réglages de coupe</translation>
    </message>
    <message>
        <source>              Heating (%)</source>
        <translation>              Chauffe (%)</translation>
    </message>
    <message>
        <source>Use foam parameters</source>
        <translation>Selon la mousse</translation>
    </message>
    <message>
        <source>Trajectory</source>
        <translation>Trajectoire</translation>
    </message>
    <message>
        <source>Inclined</source>
        <translation>Incliné</translation>
    </message>
    <message>
        <source>Cutting while</source>
        <translation>Coupe pendant</translation>
    </message>
    <message>
        <source>Moving forward and backward</source>
        <translation>L&apos;aller et le retour</translation>
    </message>
    <message>
        <source>Only moving forward</source>
        <translation>L&apos;aller seulement</translation>
    </message>
    <message>
        <source>Only moving backward</source>
        <translation>Le retour seulement</translation>
    </message>
    <message>
        <source>Move guillotine forward</source>
        <translation>Avancer la guillotine</translation>
    </message>
    <message>
        <source>Move guillotine back</source>
        <translation>Reculer la guillotine</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Global view &amp;&amp; Generate GCode</source>
        <translation>Vue globale &amp;&amp; génération du GCode</translation>
    </message>
    <message>
        <source>Wing(s)</source>
        <translation>Aile(s)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Root is on the right side of CNC, Tip is on the left side.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;L&apos;emplanture est du côté droit de la CNC, le saumon du côté gauche.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Root is on the left side of CNC, Tip is on the right side.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;L&apos;emplanture est du côté gauche de la CNC, le saumon du côté droit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Span (mm)</source>
        <translation>Envergure (mm)</translation>
    </message>
    <message>
        <source>LE sweep (mm)</source>
        <translation>Flèche BA (mm)</translation>
    </message>
    <message>
        <source>TE sweep (mm)</source>
        <translation>Flèche BF (mm)</translation>
    </message>
    <message>
        <source>Both (mirrored)</source>
        <translation>Les deux (miroir)</translation>
    </message>
    <message>
        <source>Rotate Delta</source>
        <translation>Rotation delta</translation>
    </message>
    <message>
        <source>Distance between table and block</source>
        <translation>Distance entre la table et le bloc</translation>
    </message>
    <message>
        <source>Horizontally (at root)</source>
        <translation>Horizontale (à l&apos;emplanture)</translation>
    </message>
    <message>
        <source>Vertically</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>On the rigth side</source>
        <translation>Du côté droit</translation>
    </message>
    <message>
        <source>On the left side</source>
        <translation>Du côté gauche</translation>
    </message>
    <message>
        <source>Use foam calibration</source>
        <translation>Selon l&apos;étalonnage mousse</translation>
    </message>
    <message>
        <source>Warning(s)</source>
        <translation>Avertissement(s)</translation>
    </message>
    <message>
        <source>Cut the project</source>
        <translation>Découper le projet</translation>
    </message>
    <message>
        <source>Cut only a spar/slot</source>
        <translation>Longeron/rainure seul</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Découper</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vue</translation>
    </message>
    <message>
        <source>3D View</source>
        <translation>Vue 3D</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Dessus</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>Root &amp;&amp; tip + toolpath</source>
        <translation>Profils + trajectoire</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Number of the current point on the toolpath.&lt;br/&gt;Use keyboard arrows, mouse scroll or click on the arrows the arrows next to the cell to to scroll through the points (simulation mode).&lt;/p&gt;&lt;p&gt;Note : the number of points of the toolpath may differ from the number of points of the profile.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Numéro du point courant sur la trajectoire.&lt;br/&gt;Utilisez les flèches du clavier, la molette de la souris ou les flèches à côté du champ pour parcourir les points (mode simulation).&lt;/p&gt;&lt;p&gt;Remarque : le nombre de points de la trajectoire peut différer du nombre de points du profil.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Cut a spar/slot starting from current working position</source>
        <translation>Découpe d&apos;un longeron/d&apos;une rainure depuis la position de travail actuelle</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;This function allows to cut a simple form (line, slot, spar, aileron articulation, etc., normally afterwards) apart from the profiles.&lt;/p&gt;&lt;p&gt;On Corvane Plumex :&lt;br/&gt;- set the form to cut and its dimensions&lt;br/&gt;- take care to select the correct option for left/right wing and the distance between table and block on the left/right side.&lt;br/&gt;- generate the GCode&lt;/p&gt;&lt;p&gt;On the CNC machine control sofware :&lt;br/&gt;- move the wire to be put in contact with the foam where the spar/slot has to be cut&lt;br/&gt;- the wire should approximatively be parallel to the base of the table (so having the same distance on the left and right side)&lt;br/&gt;- set this position as working origin, so the GCode will start from there&lt;br/&gt;- launch the GCode : the wire will go 5 mm up, then will wait your action (press resume button) to heat and do the cutting&lt;/p&gt;&lt;p&gt;The syntax of the form is the same as with the &amp;quot;Extra Cuts&amp;quot; on profiles, but without the points insertions.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Syntax of a line :&lt;/span&gt;&lt;br/&gt;Separator = &apos;;&apos;, space(s) can be use for readability&lt;br/&gt;First letter = command key (capital letter, see &apos;Command key&apos; list)&lt;br/&gt;First pair after key = angle (in degrees) of form relative to the horizontal (trigonometric sense : + = upwards, - = downwards)&lt;br/&gt;Second pair = line insertion length&lt;br/&gt;Other pairs = form dimensions (diameter, width, heigth, etc.) at root and tip, please test to see effect...&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Command keys :&lt;/span&gt;&lt;br/&gt;L = Line&lt;br/&gt;R = Rectangular&lt;br/&gt;C = Circle&lt;br/&gt;D = Diamond&lt;br/&gt;T = Triangle&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;The &apos;=&apos; symbol :&lt;/span&gt;&lt;br/&gt;It is used to apply to the tip the value (insertion point, angle, dimension) specified at the root.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Cette fonction permet de découper une forme simple (ligne, rainure, longeron, articulation d&apos;aileron, etc., normalement après coup) indépendamment des profils.&lt;/p&gt;&lt;p&gt;Dans Corvane Plumex :&lt;br/&gt;- définissez la forme à découper et ses dimensions&lt;br/&gt;- veillez à choisir la bonne option aile gauche/droite et la distance entre la table et le bloc du côté gauche/droit.&lt;br/&gt;- générez le GCode&lt;/p&gt;&lt;p&gt;Dans le logiciel de pilotage de la machine CNC :&lt;br/&gt;- amenez le fil au contact de la mousse, à l&apos;endroit où le longeron ou la rainure doit être découpé&lt;br/&gt;- le fil doit être à peu près parallèle à la base de la table (même distance à gauche et à droite)&lt;br/&gt;- définissez cette position comme origine de travail : le GCode partira de là&lt;br/&gt;- lancez le GCode : le fil monte de 5 mm, puis attend votre action (bouton de reprise) pour chauffer et découper&lt;/p&gt;&lt;p&gt;La syntaxe de la forme est la même que celle des &amp;quot;Découpes annexes&amp;quot; des profils, mais sans les points d&apos;insertion.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Syntaxe d&apos;une ligne :&lt;/span&gt;&lt;br/&gt;Séparateur = &apos;;&apos;, les espaces sont permis pour la lisibilité&lt;br/&gt;Première lettre = touche de commande (lettre majuscule, voir la liste &apos;Touches de commande&apos;)&lt;br/&gt;Première paire après la touche = angle (en degrés) de la forme par rapport à l&apos;horizontale (sens trigonométrique : + = vers le haut, - = vers le bas)&lt;br/&gt;Deuxième paire = longueur de la ligne d&apos;insertion&lt;br/&gt;Paires suivantes = dimensions de la forme (diamètre, largeur, hauteur, etc.) à l&apos;emplanture et au saumon ; faites des essais pour voir l&apos;effet...&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Touches de commande :&lt;/span&gt;&lt;br/&gt;L = Ligne&lt;br/&gt;R = Rectangle&lt;br/&gt;C = Cercle&lt;br/&gt;D = Diamant (losange)&lt;br/&gt;T = Triangle&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; text-decoration: underline;&quot;&gt;Le symbole &apos;=&apos; :&lt;/span&gt;&lt;br/&gt;Il applique au saumon la valeur (angle, dimension) donnée pour l&apos;emplanture.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Credits &amp;&amp; help</source>
        <translation>Crédits &amp;&amp; aide</translation>
    </message>
    <message>
        <source>About Corvane Plumex</source>
        <translation>À propos de Corvane Plumex</translation>
    </message>
    <message>
        <source>TXT_Translation</source>
        <translation>TXT_Translation</translation>
    </message>
    <message>
        <source>Project not saved</source>
        <translation>Projet non enregistré</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Do you really want to quit ?</source>
        <translation>Voulez-vous vraiment quitter ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Do not show this message again</source>
        <translation>Ne plus afficher ce message</translation>
    </message>
</context>
</TS>
