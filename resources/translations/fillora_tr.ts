<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>MainWindow</name>
    <message>
        <source>Filloraing...</source>
        <translation>Fillora çalışıyor...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Marker
Size</source>
        <translation>İşaretleyici
Boyutu</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolerans</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Hazır</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Aç...</translation>
    </message>
    <message>
        <source>Open an existing file</source>
        <translation>Var olan bir dosyayı aç</translation>
    </message>
    <message>
        <source>Save Mask</source>
        <translation>Maskeyi Kaydet</translation>
    </message>
    <message>
        <source>Save the mask to disk</source>
        <translation>Maskeyi diske kaydet</translation>
    </message>
    <message>
        <source>Load Mask</source>
        <translation>Maske Yükle</translation>
    </message>
    <message>
        <source>Load the mask from disk</source>
        <translation>Diskten bir maske yükle</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Kaydet</translation>
    </message>
    <message>
        <source>Save the image</source>
        <translation>Görüntüyü kaydet</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Farklı Kaydet...</translation>
    </message>
    <message>
        <source>Save the image under a new name</source>
        <translation>Görüntüyü yeni bir adla kaydet</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Close this image</source>
        <translation>Bu görüntüyü kapat</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Uygulamadan çık</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Panoya Kopyala</translation>
    </message>
    <message>
        <source>Copy image to clipboard</source>
        <translation>Görüntüyü panoya kopyala</translation>
    </message>
    <message>
        <source>Paste from Clipboard</source>
        <translation>Panodan Yapıştır</translation>
    </message>
    <message>
        <source>Load the image from clipboard</source>
        <translation>Görüntüyü panodan yükle</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Listeyi Temizle</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Geri Al</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>Son işlemi geri al</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Yinele</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>Geri alınan son işlemi yinele</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Tercihler</translation>
    </message>
    <message>
        <source>Changes the general program settings</source>
        <translation>Genel program ayarlarını değiştirir</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Seçimi Temizle</translation>
    </message>
    <message>
        <source>Clear Donor</source>
        <translation>Donör Alanını Temizle</translation>
    </message>
    <message>
        <source>Fillora</source>
        <translation>Fillora</translation>
    </message>
    <message>
        <source>Start Restoration Process</source>
        <translation>Onarım işlemini başlat</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Kaldır</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Yakınlaştır</translation>
    </message>
    <message>
        <source>Normal View</source>
        <translation>Normal Görünüm</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Uzaklaştır</translation>
    </message>
    <message>
        <source>Zoom to Fit</source>
        <translation>Pencereye Sığdır</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Hakkında</translation>
    </message>
    <message>
        <source>Show the application&apos;s About box</source>
        <translation>Uygulama hakkındaki bilgileri göster</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Bizi Facebook&apos;ta beğenin</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Bizi Twitter&apos;da takip edin</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Yardım</translation>
    </message>
    <message>
        <source>Show the application&apos;s Help</source>
        <translation>Uygulamanın yardımını göster</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Hoş Geldiniz</translation>
    </message>
    <message>
        <source>Show the application&apos;s Welcome </source>
        <translation>Uygulamanın karşılama penceresini göster</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Silgi</translation>
    </message>
    <message>
        <source>Erase markings</source>
        <translation>İşaretlemeleri sil</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>Donor</source>
        <translation>Donör Alanı</translation>
    </message>
    <message>
        <source>Marker</source>
        <translation>İşaretleyici</translation>
    </message>
    <message>
        <source>Paint over unwanted object</source>
        <translation>İstenmeyen nesnenin üzerini boya</translation>
    </message>
    <message>
        <source>Guide Lines</source>
        <translation>Kılavuz Çizgiler</translation>
    </message>
    <message>
        <source>Place lines to guide the filloraing process</source>
        <translation>Fillora&apos;nın doldurma işlemini yönlendiren çizgiler yerleştir</translation>
    </message>
    <message>
        <source>Clear Lines</source>
        <translation>Kılavuz Çizgileri Temizle</translation>
    </message>
    <message>
        <source>Remove all Guide Lines</source>
        <translation>Tüm kılavuz çizgileri kaldır</translation>
    </message>
    <message>
        <source>Magic Wand</source>
        <translation>Sihirli Değnek</translation>
    </message>
    <message>
        <source>Allows you to select an area of an image based on its colour.</source>
        <translation>Görüntünün bir alanını rengine göre seçmenizi sağlar.</translation>
    </message>
    <message>
        <source>Lasso</source>
        <translation>Kement</translation>
    </message>
    <message>
        <source>Creates free-hand selection</source>
        <translation>Serbest el seçimi oluşturur</translation>
    </message>
    <message>
        <source>Polygonal Lasso</source>
        <translation>Çokgen Kement</translation>
    </message>
    <message>
        <source>Creates polygonal selection.</source>
        <translation>Çokgen seçim oluşturur.</translation>
    </message>
    <message>
        <source>Move Image</source>
        <translation>Görüntüyü Taşı</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dosya</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Son Dosyalar</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Düzen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>View Original</source>
        <translation>Orijinali Göster</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Görüntü Aç</translation>
    </message>
    <message>
        <source>Cannot read file %1.</source>
        <translation>%1 dosyası okunamıyor.</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Dosya yüklendi</translation>
    </message>
    <message>
        <source>The image has been modified.
Do you want to save your changes?</source>
        <translation>Görüntü değiştirildi.
Değişiklikleri kaydetmek istiyor musunuz?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Evet</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Hayır</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Farklı Kaydet</translation>
    </message>
    <message>
        <source>Cannot write file %1.</source>
        <translation>%1 dosyası yazılamıyor.</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Dosya kaydedildi</translation>
    </message>
    <message>
        <source>Cannot read image from clipboard.</source>
        <translation>Panodan görüntü okunamıyor.</translation>
    </message>
    <message>
        <source>Open Mask</source>
        <translation>Maske Aç</translation>
    </message>
    <message>
        <source>Mask size not equal image size.</source>
        <translation>Maske boyutu görüntü boyutuna eşit değil.</translation>
    </message>
    <message>
        <source>Empty mask</source>
        <translation>Boş maske</translation>
    </message>
</context>
<context>
    <name>QualityDlg</name>
    <message>
        <source>Quality</source>
        <translation>Kalite</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
</context>
<context>
    <name>SettingsDlg</name>
    <message>
        <source>Application Language</source>
        <translation>Uygulama Dili</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Tercihler</translation>
    </message>
</context>
<context>
    <name>WelcomeDlg</name>
    <message>
        <source>Show this on startup</source>
        <translation>Başlangıçta göster</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>Abone Ol</translation>
    </message>
    <message>
        <source>Join our newsletter to stay tuned about news, discounts and freebies.</source>
        <translation>Haberler, indirimler ve ücretsiz içeriklerden haberdar olmak için bültenimize katılın.</translation>
    </message>
    <message>
        <source>Your Email:</source>
        <translation>E-posta adresiniz:</translation>
    </message>
    <message>
        <source>Like us on Facebook</source>
        <translation>Bizi Facebook&apos;ta beğenin</translation>
    </message>
    <message>
        <source>Follow us on Twitter</source>
        <translation>Bizi Twitter&apos;da takip edin</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Hoş Geldiniz</translation>
    </message>
    <message>
        <source>Empty email</source>
        <translation>E-posta adresi boş</translation>
    </message>
</context>
</TS>
