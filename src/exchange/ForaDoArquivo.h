#pragma once
// What an exchange-file writer does with a stored value its file cannot carry as it stands.

enum class ForaDoArquivo {
    Recusa, // the row is refused before a byte is written, naming the field, so that the user mends it
    Troca,  // the value goes in a form the file's reader takes back, and the field is listed
};
