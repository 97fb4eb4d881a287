<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr">
<context>
    <name>MainWindow</name>
    <message>
        <source>Filloraing...</source>
        <translation>Fillora ради...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>Величина
маркера</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Толеранција</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Спремно</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Отвори...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Отвори постојећу датотеку</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Сачувај маску</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Сачувај маску на диск</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Учитај маску</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Учитај маску са диска</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сачувај</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Сачувај слику</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Сачувај као...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Сачувај слику под новим именом</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Затвори</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Затвори ову слику</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Изађи</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Изађи из програма</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Копирај у оставу</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Копирај слику у оставу</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Убаци из оставе</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Учитај слику из оставе</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Очисти листу</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Опозови</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Опозови последњу радњу</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Понови</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Понови последњу опозвану радњу</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Подешавања</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Мења општа подешавања програма</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Очисти избор</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Очисти донорску област</translation>
    </message>
    <message>
        <source>Fillora</source>
        <translation>Fillora</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Покрени рестаурацију</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Уклони</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увећај</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Нормалан приказ</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Умањи</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Уклопи у прозор</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О програму</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Прикажи податке о програму</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Лајкујте нашу страницу на Facebook-у</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Пратите нас на Twitter-у</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Помоћ</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Прикажи помоћ за програм</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Добродошли</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Прикажи прозор добродошлице</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Гумица</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>Обриши ознаке</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Маска</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Донорска област</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>Маркер</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>Пребоји нежељени објекат</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Помоћне линије</translation>
    </message>
    <message>
        <source>Place lines to guide the filloraing process</source>
        <translation>Постави линије које усмеравају Fillora при попуњавању</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Очисти помоћне линије</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Уклони све помоћне линије</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Чаробни штапић</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Омогућава избор области слике на основу њене боје.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Ласо</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Прави избор слободном руком</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Полигонални ласо</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Прави полигонални избор.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Помери слику</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Датотека</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Скорашње датотеке</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Уређивање</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Приказ</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Прикажи оригинал</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Отвори слику</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>Није могуће прочитати датотеку %1.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Датотека је учитана</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Слика је измењена.
Да ли желите да сачувате измене?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Не</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сачувај као</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>Није могуће уписати датотеку %1.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Датотека је сачувана</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Није могуће прочитати слику из оставе.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Отвори маску</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Величина маске није једнака величини слике.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Празна маска</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Квалитет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Језик програма</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Откажи</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Подешавања</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Прикажи при покретању</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Пријави се</translation>
    </message>
    <message>
        <source>Join our newsletter to stay tuned about news, discounts and freebies.</source>
        <translation>Пријавите се на наш билтен и будите у току са новостима, попустима и бесплатним понудама.</translation>
    </message>
    <message>
        <source>Your Email:</source>
        <translation>Ваша е-адреса:</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Лајкујте нашу страницу на Facebook-у</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Пратите нас на Twitter-у</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Добродошли</translation>
    </message>
    <message>
        <source>Empty email</source>
        <translation>Е-адреса није унета</translation>
    </message>
</context>
</TS>
